// The hint solver of one location form: builds the graph of what can be done from the location's scenarios and
// proposes the first action on the cheapest way to the nearest goal.
#pragma once

#include "sources/scenario/cHintAction.h"
#include "sources/scenario/cHintGraph.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class Scenario;
class cHintStep;
class cLocationForm;

class cHintSolver {
public:
    explicit cHintSolver(cLocationForm* location);

    // True with one action appended; false, the list untouched, when there is no hint.
    bool FindNextHint(std::vector<cHintAction>& out);
    int32_t BuildHintGraph(cHintGraph& graph);
    void ExpandHintNode(int32_t vertex, cHintGraph& graph);
    // The way from a top location to the doll house through the panel's house button, while a figure is carried.
    void AddFigureHouseWay(int32_t start, cHintGraph& graph);
    bool CollectHintEdges(int32_t vertex, Scenario* scenario, const std::string& stateName, cHintGraph& graph);
    void CollectHintActions(const cHintStep& step, std::vector<cHintAction>& out);

    cLocationForm* location;
    // The states already expanded for the location being collected; each expansion clears it.
    std::set<std::string> visitedStates;
};

void HintStepToActions(const cHintStep& step, std::vector<cHintAction>& out);
