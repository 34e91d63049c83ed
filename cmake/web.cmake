# The browser build (make web): the same game and demo on the web machine,
# with none of SDL2, libpng or GoogleTest; the programs, their pages and the
# site's files in ${SITE}. Included by the top CMakeLists.txt when building
# with emscripten.
# Only main and the program's run (veska_run_caught, RunWebProgram) catch
# an exception (ProgramExit): the other functions are built without the
# wrappers that catching needs.
set(WEB_EXCEPTIONS -fexceptions
                   "-sEXCEPTION_CATCHING_ALLOWED=[main,__original_main,__main_void,__main_argc_argv,veska_run_caught]")
# Bulk memory: clearing and copying memory (the screens, the composed
# picture) are single instructions, not loops the browser's first,
# unoptimised compilation runs while the program starts.
add_compile_options(${WEB_EXCEPTIONS} -mbulk-memory)
add_subdirectory(platform)
add_subdirectory(game)
add_subdirectory(demo)

# How the programs are linked for the page. VESKA2's loops wait inside the
# program: ASYNCIFY suspends them, and only the functions that can reach a
# wait are instrumented (platform/web/asyncify_list.py links, finds them in
# what came out and links again until each is, and fails the build when
# one is not). TIRMOL never waits; its frames run in
# slices the page calls (WebMachine::RunInSlices), so it is built without
# ASYNCIFY and keeps its runtime after main returns. The .wasm is compiled
# by the page while it streams (veska-page.js), and only the runtime
# functions the page calls are exported. The runtime sets up its file
# system just before main (platform/web/runtime_start.js).
set(WEB_RUNTIME_START ${CMAKE_SOURCE_DIR}/platform/web/runtime_start.js)
set(WEB_LINK ${WEB_EXCEPTIONS} -mbulk-memory -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 --js-library ${WEB_RUNTIME_START}
    -sINCOMING_MODULE_JS_API=[arguments,canvas,print,printErr,instantiateWasm,onAbort])
set(SITE ${CMAKE_BINARY_DIR}/site)
find_program(NODE NAMES node nodejs REQUIRED)
find_program(PYTHON NAMES python3 REQUIRED)
# The programs themselves: programs/CMakeLists.txt.
add_subdirectory(programs)
# The limit kernel in a page of its own (build-web/bench/), for the bench:
# the frame's work in the browser's WebAssembly, with no machine at all.
add_executable(bench-tirmol-kernel-web bench/tirmol_kernel.cpp)
target_link_libraries(bench-tirmol-kernel-web PRIVATE project_warnings)
target_link_options(bench-tirmol-kernel-web PRIVATE -sENVIRONMENT=web)
set_target_properties(bench-tirmol-kernel-web PROPERTIES OUTPUT_NAME tirmol-kernel SUFFIX ".js"
                                                         RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
file(WRITE ${CMAKE_BINARY_DIR}/bench/kernel.html
     "<!doctype html><meta charset=utf-8><script>var Module = {arguments: [new URLSearchParams(location.search)"
     ".get('seconds') || '5'], print: t => { window.kernelFps = Number(t); }};</script>"
     "<script src=tirmol-kernel.js></script>\n")
set(PAGE_DIR ${CMAKE_SOURCE_DIR}/platform/web/page)
# The page's own scripts go inside each page: one request instead of seven
# before the program's files are asked for. A change to one of them
# configures the pages again.
set(PAGE_SCRIPTS "")
set(PAGE_FILES)
foreach(script veska-storage veska-view veska-typing veska-touch veska-announce veska-page)
  file(READ ${PAGE_DIR}/${script}.js text)
  string(APPEND PAGE_SCRIPTS "<script>\n// ${script}.js\n${text}</script>\n")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PAGE_DIR}/${script}.js)
  list(APPEND PAGE_FILES ${PAGE_DIR}/${script}.js)
endforeach()
# One page and one web app manifest for each program, from one template
# each: its file, program, title, short name, the description search
# engines show, and the file the page keeps, if any.
set(VESKA2_PAGE_DESCRIPTION "Jogo de desarmar minas com o mouse, em português, na sua própria área de trabalho de \
16 cores: abra as casas sem minas e marque as outras. Joga-se no navegador, também sem rede.")
set(TIRMOL_PAGE_DESCRIPTION "Uma minhoca de caixas coloridas numa tela de 256 cores, com o número de quadros por \
segundo, no navegador.")
foreach(page "index;veska2;${VESKA2_TITLE};VESKA2;${VESKA2_PAGE_DESCRIPTION};VESKA.CFG"
             "tirmol;tirmol;${TIRMOL_TITLE};TIRMOL;${TIRMOL_PAGE_DESCRIPTION}")
  list(GET page 0 PAGE_FILE)
  list(GET page 1 PAGE_PROGRAM)
  list(GET page 2 PAGE_TITLE)
  list(GET page 3 PAGE_SHORT_NAME)
  list(GET page 4 PAGE_DESCRIPTION)
  list(LENGTH page n)
  set(PAGE_PERSIST "")
  if(n GREATER 5)
    list(GET page 5 PAGE_PERSIST)
  endif()
  configure_file(${PAGE_DIR}/page.html.in ${SITE}/${PAGE_FILE}.html @ONLY)
  configure_file(${PAGE_DIR}/manifest.webmanifest.in ${SITE}/${PAGE_PROGRAM}.webmanifest @ONLY)
endforeach()
# The pages' icons, drawn from the programs' own by the icon tool built for
# node.
add_executable(make-page-icons tools/make_icons.cpp)
target_link_libraries(make-page-icons PRIVATE veska_game tirmol_demo)
target_compile_definitions(make-page-icons PRIVATE VESKA_DESKTOP_ICONS=0)
target_link_options(make-page-icons PRIVATE ${WEB_EXCEPTIONS} -sENVIRONMENT=node -sNODERAWFS=1
                    -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0)
find_program(VESKA_NODE NAMES node nodejs REQUIRED)
set(PAGE_ICONS)
foreach(size 16 32 192 512)
  list(APPEND PAGE_ICONS ${SITE}/veska2-${size}.png ${SITE}/tirmol-${size}.png)
endforeach()
add_custom_command(OUTPUT ${PAGE_ICONS}
                   COMMAND ${VESKA_NODE} $<TARGET_FILE:make-page-icons> --page ${SITE} 16 32 192 512
                   DEPENDS make-page-icons COMMENT "Drawing the pages' icons")
# The service worker lists every file of the site; its version follows
# their bytes, so that a new build replaces what a browser kept.
add_custom_command(OUTPUT ${SITE}/sw.js
                   COMMAND ${CMAKE_COMMAND} -DSITE=${SITE} -DTEMPLATE=${PAGE_DIR}/sw.js.in
                           -P ${PAGE_DIR}/make_service_worker.cmake
                   DEPENDS veska2-web tirmol-web ${PAGE_ICONS} ${PAGE_FILES} ${PAGE_DIR}/sw.js.in
                           ${PAGE_DIR}/make_service_worker.cmake ${PAGE_DIR}/page.html.in
                           ${PAGE_DIR}/manifest.webmanifest.in
                   COMMENT "Listing the site's files for the service worker")
add_custom_target(web-site ALL DEPENDS ${SITE}/sw.js ${PAGE_ICONS})
