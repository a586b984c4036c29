// Building the hint graph.
#include "sources/scenario/cHintGraph.h"

int32_t AddHintNode(cHintGraph& graph, const std::string& name) {
    // Added bare, then named: the property form of add_vertex goes through Boost's named-graph path for nothing.
    const auto vertex = boost::add_vertex(graph.graph);
    graph.graph[vertex].name = name;
    return static_cast<int32_t>(vertex);
}

int32_t FindHintNode(const cHintGraph& graph, const std::string& name) {
    const size_t count = boost::num_vertices(graph.graph);
    for (size_t i = 0; i < count; ++i)
        if (graph.graph[i].name == name)
            return static_cast<int32_t>(i);
    return -1;
}

void AddHintEdge(cHintGraph& graph, const cHintAction& action, int32_t weight, int32_t from, int32_t to) {
    if (from < 0 || to < 0)
        return;
    while (boost::num_vertices(graph.graph) <= static_cast<size_t>(std::max(from, to)))
        boost::add_vertex(graph.graph);
    graph.edges.push_back(boost::add_edge(from, to, HintEdge{action, weight}, graph.graph).first);
}
