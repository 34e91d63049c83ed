# cmake -DSITE=DIR -DTEMPLATE=sw.js.in -P make_service_worker.cmake: writes
# DIR/sw.js listing the site's files with their SHA-256, with a version
# drawn from them.
file(GLOB names RELATIVE ${SITE} ${SITE}/*.html ${SITE}/*.js ${SITE}/*.wasm ${SITE}/*.png ${SITE}/*.webmanifest)
list(REMOVE_ITEM names sw.js)
list(SORT names)
set(contents "")
file(SHA256 ${SITE}/index.html index)
set(SW_FILES "\"./\": \"${index}\"")
foreach(name ${names})
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND contents "${name} ${hash}\n")
  string(APPEND SW_FILES ",\n  \"${name}\": \"${hash}\"")
endforeach()
string(SHA256 SW_VERSION "${contents}")
string(SUBSTRING ${SW_VERSION} 0 16 SW_VERSION)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
