// Graphs owned by a test, and the ramp most graph tests start from.
#pragma once

#include <array>
#include <memory>

#include "widgets/graph/velmgraph.h"

struct GraphDeleter {
    void operator()(_VELMGRAPH *g) const { VELMGRAPH_Destroy(g); }
};
using Graph = std::unique_ptr<_VELMGRAPH, GraphDeleter>;

inline const VELMGRAPHSTATE &state(const Graph &g) { return *VELMGRAPH_GetState(g.get()); }

// The view as x from, x to, y from, y to.
using View = std::array<double, 4>;
inline View view(const Graph &g)
{
    return {state(g).viewXMin, state(g).viewXMax, state(g).viewYMin, state(g).viewYMax};
}

// y = x - 5 over [0, 10], both axes auto-scaled with the given X margin and
// the view reset to the full range.
inline Graph ramp_graph(double x_margin = 0.0)
{
    Graph g(VELMGRAPH_Create());
    const int id = VELMGRAPH_CreateDataSet(g.get(), 0, 11);
    float y[11];
    for (int i = 0; i < 11; ++i) y[i] = static_cast<float>(i - 5);
    VELMGRAPH_SetRealData(g.get(), id, 0.0, 10.0, y, 11);
    VELMGRAPH_SetAutoScale(g.get(), 1, 1);
    VELMGRAPH_SetScaleMargin(g.get(), 0, x_margin);
    VELMGRAPH_ResetZoom(g.get());
    return g;
}
