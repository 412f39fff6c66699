# In the web build, a command-line program (the simulator) runs under node and
# sees the real file system, so it plays the same files as the native one.
function(gloop_node_program target)
  if(EMSCRIPTEN)
    target_link_options(${target} PRIVATE
      -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
      # Compiled at once: the async path fetches the .wasm, which fails on node 18 and later.
      -sWASM_ASYNC_COMPILATION=0
      -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -fwasm-exceptions)
  endif()
endfunction()
