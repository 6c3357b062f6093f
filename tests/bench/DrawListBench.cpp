#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/camera/Camera.h"
#include "engine/render/BasicMeshes.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshRegistry.h"
#include "engine/render/RenderBackend.h"

namespace {

// A back end that keeps nothing: the benchmark measures the front end alone.
class NullBackend : public engine::RenderBackend {
public:
    void AddMesh(int, const engine::MeshData&) override {}
    void AddTexture(int, const engine::TextureData&) override {}
    std::string AddProgram(int, const engine::ProgramSource&) override { return {}; }
    void Draw(const engine::DrawList&) override {}
};

constexpr int kObjects = 10'000;
constexpr int kMeshes = 12;
constexpr int kMaterials = 20;

// 100 rows of 100 bodies ahead of a camera, under one parent per row, of twelve meshes and
// twenty materials (a tenth of them see-through); a fifth of the rows lie behind the camera
// and are culled.
struct DrawListScene {
    DrawListScene() {
        engine::EngineConfig config;
        config.echoLog = false;
        engine = std::make_unique<engine::Engine>(config);
        meshes = std::make_unique<engine::MeshRegistry>(backend);
        for (int m = 2; m < kMeshes; ++m) meshes->Add("mesh_" + std::to_string(m), engine::BasicMeshes::Cube());
        std::vector<std::shared_ptr<engine::Material>> materials;
        for (int i = 0; i < kMaterials; ++i) {
            auto material = std::make_shared<engine::Material>();
            material->SetColor("_Color", {0.05f * i, 0.5f, 1.0f, i % 10 == 0 ? 0.5f : 1.0f});
            materials.push_back(material);
        }
        auto& scene = engine->scene();
        scene.CreateObject("Camera").CreateComponent<engine::Camera>();
        for (int row = 0; row < kObjects / 100; ++row) {
            engine::SceneObject& parent = scene.CreateObject("Row " + std::to_string(row));
            parent.SetLocalPosition({0.0f, 0.0f, static_cast<float>(row - 20) * 4.0f});
            for (int i = 0; i < 100; ++i) {
                engine::SceneObject& body = scene.CreateObject("Body", &parent);
                body.SetLocalPosition({static_cast<float>(i % 10) - 5.0f, static_cast<float>(i / 10) - 5.0f, 0.0f});
                auto& drawer = body.CreateComponent<engine::MeshDrawer>();
                const int mesh = (row * 7 + i) % kMeshes;
                drawer.mesh = mesh == 0 ? "cube" : mesh == 1 ? "plane" : "mesh_" + std::to_string(mesh);
                drawer.material = materials[static_cast<std::size_t>((row + i) % kMaterials)];
            }
        }
        engine->Step(1.0f / 30.0f);
        builder = std::make_unique<engine::DrawListBuilder>(*engine, *meshes);
    }
    NullBackend backend;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::MeshRegistry> meshes;
    std::unique_ptr<engine::DrawListBuilder> builder;
    engine::DrawList list;
};

// Building the draw list of 10,000 bodies: the walk, world matrices, culling, keys, the sort
// and the batches. Once warm it must not allocate.
void BM_DrawList10k(benchmark::State& state) {
    DrawListScene scene;
    for (int i = 0; i < 3; ++i) scene.builder->Build({720, 1280}, scene.list);
    long long made = 0;
    for (auto _ : state) {
        const long long before = AllocationCount();
        scene.builder->Build({720, 1280}, scene.list);
        made += AllocationCount() - before;
        benchmark::DoNotOptimize(scene.list.instances.data());
    }
    state.counters["allocationsPerFrame"] = benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
    state.counters["drawCalls"] = static_cast<double>(scene.list.batches.size());
    state.counters["drawn"] = static_cast<double>(scene.list.instances.size());
    state.counters["culled"] = static_cast<double>(scene.list.culled);
}
BENCHMARK(BM_DrawList10k)->Unit(benchmark::kMicrosecond);

// The baseline in the same run: one walk down the same hierarchy that only multiplies each
// object's matrix into its parent's, the least any draw list of these bodies must do.
void Walk(const engine::SceneObject& object, const glm::mat4& parent, glm::vec4& sink) {
    const glm::mat4 world = parent * object.LocalMatrix();
    sink += world[3];
    for (const engine::SceneObject* child : object.children()) Walk(*child, world, sink);
}
void BM_DrawListBaselineWalk10k(benchmark::State& state) {
    DrawListScene scene;
    for (auto _ : state) {
        glm::vec4 sink(0.0f);
        for (const engine::SceneObject* root : scene.engine->scene().roots()) Walk(*root, glm::mat4(1.0f), sink);
        benchmark::DoNotOptimize(sink);
    }
}
BENCHMARK(BM_DrawListBaselineWalk10k)->Unit(benchmark::kMicrosecond);

}  // namespace
