// The hint solver's graph, built afresh for each query: locations and anonymous goals as vertices, actions with
// weights as edges, out- and in-edges each kept in order of addition, and every edge in one list in that order.
#pragma once

#include "sources/scenario/cHintAction.h"

#include <boost/graph/adjacency_list.hpp>

#include <cstdint>
#include <string>
#include <vector>

struct HintVertex {
    // A location's name; empty for a goal.
    std::string name;
};

struct HintEdge {
    cHintAction action;
    int32_t weight = 0;
};

class cHintGraph {
public:
    using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::bidirectionalS, HintVertex, HintEdge>;
    using Edge = Graph::edge_descriptor;

    Graph graph;
    // Every edge in order of addition.
    std::vector<Edge> edges;
};

// Always appends a vertex, even when one of that name exists; returns its index.
int32_t AddHintNode(cHintGraph& graph, const std::string& name);
// The first vertex of exactly that name, or -1.
int32_t FindHintNode(const cHintGraph& graph, const std::string& name);
// Appends the edge; vertices are added up to an index past the end. Negative indexes add nothing.
void AddHintEdge(cHintGraph& graph, const cHintAction& action, int32_t weight, int32_t from, int32_t to);
