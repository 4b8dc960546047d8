// A UCI front end's session, by npm node-uci, with the engine command given: identification,
// a search to a depth, an infinite one stopped after a second, quit. Prints one line a step.
import pkg from "node-uci";

const { Engine } = pkg;
const engine = new Engine(process.argv[2]);
await engine.init();
console.log("id", engine.id.name);
await engine.isready();
await engine.position("startpos", ["e2e4"]);
const searched = await engine.go({ depth: 5 });
console.log("depth 5 bestmove", searched.bestmove, "lines", searched.info.length);
engine.goInfinite({});
await new Promise((resolve) => setTimeout(resolve, 1000));
const stopped = await engine.stop();
console.log("stopped bestmove", stopped.bestmove);
await engine.quit();
console.log("quit");
