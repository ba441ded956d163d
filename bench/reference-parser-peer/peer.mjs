// The peer of bench_bible_render's reference parsing: the npm package
// bible-passage-reference-parser (Korean), timed inside Node as ours is timed inside C++.
//   node peer.mjs <folder holding node_modules>
// Standard input: a JSON array of references on the first line, then one pass count a line.
// Standard output: "ready <references it found a passage in>" once, then for each count the
// milliseconds those passes over every reference took.
import { createInterface } from "node:readline";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

const root = join(process.argv[2], "node_modules", "bible-passage-reference-parser", "esm");
const { bcv_parser } = await import(pathToFileURL(join(root, "bcv_parser.js")).href);
const ko = await import(pathToFileURL(join(root, "lang", "ko.js")).href);
const parser = new bcv_parser(ko);

let references = null;
let sink = 0;
const lines = createInterface({ input: process.stdin });
for await (const line of lines) {
  if (references === null) {
    references = JSON.parse(line);
    const found = references.filter((r) => parser.parse(r).osis() !== "").length;
    process.stdout.write(`ready ${found}\n`);
    continue;
  }
  const passes = Number(line);
  const start = process.hrtime.bigint();
  for (let p = 0; p < passes; ++p)
    for (const r of references) sink += parser.parse(r).osis().length;
  const ms = Number(process.hrtime.bigint() - start) / 1e6;
  process.stdout.write(`${ms}\n`);
}
if (sink < 0) process.stdout.write("unreachable\n");
