// Visit of a 10,000-node tree: every node's transform changes each frame, so every
// cached transform is rebuilt; the same tree left unchanged shows the cached cost. The
// 1,000-node tree fits in the cache, so it shows the cost without waiting on memory.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "CCDirector.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCRefPtr.h"
#include "math/kmGL.h"

using namespace cc;

namespace {

constexpr int kLeavesPerBranch = 99;

// `size` nodes below the root: branches of one node and 99 leaves each.
struct Tree {
    CCRefPtr<CCNode> root;
    std::vector<CCNode*> nodes;

    explicit Tree(int64_t size)
    {
        CCDirector::sharedDirector();
        root = CCRefPtr<CCNode>::adopt(new CCNode());
        const int branches = int(size / (kLeavesPerBranch + 1));
        nodes.reserve(size_t(size));
        for (int b = 0; b < branches; ++b) {
            CCNode* branch = new CCNode();
            branch->setContentSize(CCSize(64, 64));
            branch->setAnchorPoint(CCPoint(0.5f, 0.5f));
            root->addChild(branch, b % 3 - 1);
            branch->release();
            nodes.push_back(branch);
            for (int l = 0; l < kLeavesPerBranch; ++l) {
                CCNode* leaf = new CCNode();
                leaf->setContentSize(CCSize(16, 16));
                leaf->setAnchorPoint(CCPoint(0.5f, 0.5f));
                branch->addChild(leaf, l % 5 - 2);
                leaf->release();
                nodes.push_back(leaf);
            }
        }
    }

    void move(int frame)
    {
        const float f = static_cast<float>(frame % 360);
        for (size_t i = 0; i < nodes.size(); ++i) {
            CCNode* node = nodes[i];
            const float k = static_cast<float>(i % 97);
            node->setPosition(k + f * 0.25f, k * 0.5f - f * 0.125f);
            node->setRotation(f + k);
            node->setScale(1.0f + (k + f) * 0.001f);
        }
    }
};

void reportPerNode(benchmark::State& state, const Tree& tree)
{
    // Seconds per node visited, shown with an SI prefix (n = nanoseconds).
    const double nodes = double(tree.nodes.size());
    state.counters["per_node"] =
        benchmark::Counter(nodes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["nodes"] = nodes;
}

void BM_VisitChangingTransforms(benchmark::State& state)
{
    Tree tree(state.range(0));
    kmGLMatrixMode(KM_GL_MODELVIEW);
    int frame = 0;
    for (auto _ : state) {
        // The setters are the scene's work, not the visit's.
        state.PauseTiming();
        tree.move(frame++);
        state.ResumeTiming();
        tree.root->visit();
    }
    reportPerNode(state, tree);
}
BENCHMARK(BM_VisitChangingTransforms)->Arg(10000)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_VisitUnchangedTransforms(benchmark::State& state)
{
    Tree tree(state.range(0));
    kmGLMatrixMode(KM_GL_MODELVIEW);
    tree.move(1);
    for (auto _ : state)
        tree.root->visit();
    reportPerNode(state, tree);
}
BENCHMARK(BM_VisitUnchangedTransforms)->Arg(10000)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
