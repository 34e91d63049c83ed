// Writes FILE.gz (gzip, level 9) and FILE.br (brotli, quality 11) beside
// each FILE, for web servers that serve a file's pre-compressed copy.
//
// node precompress.mjs FILE...
import fs from "node:fs";
import zlib from "node:zlib";

for (const file of process.argv.slice(2)) {
  const bytes = fs.readFileSync(file);
  fs.writeFileSync(file + ".gz", zlib.gzipSync(bytes, {level: 9}));
  fs.writeFileSync(file + ".br", zlib.brotliCompressSync(bytes, {
    params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length},
  }));
}
