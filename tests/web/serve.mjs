// A folder served on localhost as any static web server would serve it.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";

const kTypes = {".wasm": "application/wasm", ".js": "text/javascript", ".html": "text/html", ".png": "image/png",
                ".webmanifest": "application/manifest+json"};

// Serves `site` at `under` (a path ending in "/"; nothing is found
// outside it); resolves to the address of that path without its last "/"
// a function that stops and one that takes the server off the network
// (offline(true): every request is cut off unanswered, as with no network).
// compressed: a file's .br or .gz beside it is sent in its place to a
// browser that takes that encoding, as a server set up for the site's
// precompressed files does.
export async function serve(site, under = "/", {compressed = false} = {}) {
  const root = path.resolve(site);
  let cutOff = false;
  const server = http.createServer((req, res) => {
    if (cutOff) {
      req.socket.destroy();
      return;
    }
    let name = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
    if (!name.startsWith(under)) {
      res.writeHead(404);
      res.end();
      return;
    }
    name = "/" + name.slice(under.length);
    if (name.endsWith("/")) name += "index.html";
    const file = path.join(root, path.normalize(name));
    const accepted = req.headers["accept-encoding"] || "";
    const encoding = !compressed ? null : ["br", "gzip"].find(e => accepted.includes(e) &&
                                                               fs.existsSync(file + (e === "br" ? ".br" : ".gz")));
    fs.readFile(encoding ? file + (encoding === "br" ? ".br" : ".gz") : file, (err, data) => {
      if (err || !file.startsWith(root)) {
        res.writeHead(404);
        res.end();
        return;
      }
      const headers = {"Content-Type": kTypes[path.extname(file)] || "application/octet-stream"};
      if (encoding) Object.assign(headers, {"Content-Encoding": encoding, "Vary": "Accept-Encoding"});
      res.writeHead(200, headers);
      res.end(data);
    });
  }).listen(0, "127.0.0.1");
  await new Promise(resolve => server.on("listening", resolve));
  return {base: `http://127.0.0.1:${server.address().port}${under.slice(0, -1)}`, close: () => server.close(),
          offline: on => { cutOff = on; }};
}
