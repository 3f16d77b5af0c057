# Writes the site's service worker (web/sw.js) into the site folder with the
# list of the site's files and their digest as the version, so that any
# change of a file makes a new worker, which the browser then installs.
#   cmake -DSITE=<site folder> -DTEMPLATE=<web/sw.js> -P site-worker.cmake
file(GLOB names RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM names sw.js)
list(SORT names)
set(digests "")
set(files "")
foreach(name IN LISTS names)
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
  string(APPEND files "'${name}', ")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 version)
string(REGEX REPLACE ", $" "" files "${files}")
file(READ ${TEMPLATE} text)
string(REGEX REPLACE "const VERSION = '[^']*';" "const VERSION = '${version}';" text "${text}")
string(REGEX REPLACE "const FILES = \\[[^]]*\\];" "const FILES = [${files}];" text "${text}")
# Written only when it changes, so that an unchanged site keeps its worker.
set(out ${SITE}/sw.js)
if(EXISTS ${out})
  file(READ ${out} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${out} "${text}")
endif()
