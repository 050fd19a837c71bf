// How the page compiles its program, before emscripten's own code: the
// WebAssembly is in the page gzipped, as base64 in emscripten's data URL
// (packaging/web/make_page_folder.py packs it so), a third of its size;
// the browser inflates it as it reads it and compiles it as it arrives.
// emscripten 3.1.6 names that URL wasmBinaryFile before this runs; later
// ones give it by findWasmBinary and name it only after, and 4.0.18 and
// later give its bytes there, decoded.
Module['instantiateWasm'] = function(imports, receiveInstance) {
  var source = typeof findWasmBinary == 'function' ? findWasmBinary() : wasmBinaryFile;
  var program = (typeof source == 'string' ? fetch(source) : Promise.resolve(new Response(source))).then(function(response) {
    return new Response(response.body.pipeThrough(new DecompressionStream('gzip')),
                        {headers: {'Content-Type': 'application/wasm'}});
  });
  // The program starts in a task of its own once it is compiled and the
  // page's first layout (page.js) is done.
  Promise.all([WebAssembly.instantiateStreaming(program, imports), zorvantaLayout.laidOut]).then(function(done) {
    setTimeout(function() { receiveInstance(done[0].instance, done[0].module); });
  }, abort);
  return {};
};
