// How the page compiles its program, before emscripten's own code: the
// WebAssembly is in the page gzipped, as base64 in the data URL that
// emscripten names wasmBinaryFile (packaging/web/make_page_folder.py packs
// it so), a third of its size; the browser inflates it as it reads it and
// compiles it as it arrives.
Module['instantiateWasm'] = function(imports, receiveInstance) {
  var program = fetch(wasmBinaryFile).then(function(response) {
    return new Response(response.body.pipeThrough(new DecompressionStream('gzip')),
                        {headers: {'Content-Type': 'application/wasm'}});
  });
  WebAssembly.instantiateStreaming(program, imports).then(function(result) {
    receiveInstance(result.instance, result.module);
  }, abort);
  return {};
};
