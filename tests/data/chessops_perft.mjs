// The Chess960 rows of perft.epd recounted by chessops, a move generator of its own (JavaScript,
// the match tool's referee), to the depth given:
//   node tests/data/chessops_perft.mjs PERFT_FILE SHARED_FOLDER DEPTH
// Prints each row that differs and a last line with the number of rows; exits 1 if any differs.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [file, shared, depth] = process.argv.slice(2);
const esm = name => pathToFileURL(join(shared, 'tools/node_modules/chessops/dist/esm', name)).href;
const { Chess } = await import(esm('chess.js'));
const { parseFen } = await import(esm('fen.js'));
const { perft } = await import(esm('debug.js'));

const lines = readFileSync(file, 'utf8').split('\n');
const marker = lines.findIndex(l => l.startsWith('# Chess960, built'));
let rows = 0, wrong = 0;
for (const line of lines.slice(marker + 1)) {
  if (!line.trim() || line.startsWith('#')) continue;
  const [fen, ...fields] = line.split(' ;');
  const pos = Chess.fromSetup(parseFen(fen).unwrap()).unwrap();
  rows++;
  for (const field of fields) {
    const m = field.match(/^D(\d+) (\d+)$/);
    if (m && +m[1] <= +depth && perft(pos, +m[1], false) !== +m[2]) {
      wrong++;
      console.log(`chessops differs: ${fen} depth ${m[1]}`);
    }
  }
}
console.log(`${rows} rows recounted by chessops to depth ${depth}, ${wrong} wrong`);
process.exit(wrong ? 1 : 0);
