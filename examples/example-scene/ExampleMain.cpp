// The engine's example scene on its own, headless: torchtomb_example [--scenario FILE] [--trace OUT]
// [--save-dir DIR] [--frames N]. With a scenario (example.json beside this file) it plays its steps;
// without one it runs the scene for N frames. It prints what happened, as the game's program does.
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "ExampleScene.h"
#include "frontends/headless/HeadlessRunner.h"
#include "frontends/headless/Scenario.h"
#include "frontends/headless/ScenarioRunner.h"
#include "frontends/headless/TraceSummary.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"

int main(int argc, char** argv) {
    std::string scenarioPath, tracePath, saveDir;
    int frames = 60;
    CLI::App cli{"torchtomb_example: the engine's example scene, played headless.", "torchtomb_example"};
    cli.add_option("--scenario", scenarioPath, "Scenario file to play (JSON; see docs/scenarios.md)")
        ->type_name("FILE");
    cli.add_option("--trace", tracePath, "Write the trace of the run as JSON lines")->type_name("OUT.jsonl");
    cli.add_option("--save-dir", saveDir, "Folder of the saved values (else they are kept in memory)")
        ->type_name("DIR");
    cli.add_option("--frames", frames, "Without a scenario: frames to run")
        ->capture_default_str()
        ->check(CLI::Range(1, 1000000))
        ->type_name("N");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help also arrives here as an exception: CLI11 prints the text and returns
        // 0, which is passed on as success. Its various nonzero codes are folded into the one
        // bad-input status, so callers need not know them.
        const int status = cli.exit(e);
        return status == 0 ? 0 : headless::kExitBadInput;
    }

    headless::Scenario scenario;
    std::string error;
    if (scenarioPath.empty()) {
        scenario.scene = example::ExampleScene::kName;
        // The run's length is given as time, not as a count: the default 60 frames become 60 times
        // the default frame time. Only this branch reads --frames, so the option has no effect
        // when a scenario file is given.
        scenario.timeLimit = frames * headless::kDefaultFrameTime;
    } else if (!headless::Scenario::load(scenarioPath, scenario, error)) {
        std::cerr << "torchtomb_example: " << error << '\n';
        return headless::kExitBadInput;
    }

    platform::EngineConfig config;
    // The engine is constructed from this config, so the scenario has to be loaded first for its
    // seed to count. A scenario without a seed leaves the config's default in place.
    if (scenario.seed) config.seed = *scenario.seed;
    platform::Engine engine(config);
    example::ExampleScene::registerIn(engine);
    headless::HeadlessRunner runner(engine);
    headless::ScenarioRunner scenarioRunner(runner);
    const headless::ScenarioResult result = scenarioRunner.run(scenario, tracePath, saveDir);
    // An error ends the program before the summary and the snapshot are printed. Failed steps do
    // not: they are counted below the summary, and the exit status is whatever the runner put in
    // the result.
    if (!result.error.empty()) {
        std::cerr << "torchtomb_example: " << result.error << '\n';
        return result.exitStatus;
    }
    std::cout << "torchtomb_example: " << (scenarioPath.empty() ? "scene " + scenario.scene : scenarioPath)
              << ", " << engine.frameCount() << " frames\n";
    headless::TraceSummary::write(engine.trace().events(), std::cout);
    if (result.failedSteps > 0) std::cout << result.failedSteps << " step(s) could not be carried out\n";
    std::cout << "snapshot: " << result.snapshot.dump() << '\n';
    return result.exitStatus;
}
