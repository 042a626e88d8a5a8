# Writes the page's site with every file named after its content, so that a browser or a
# cache on the way never pairs an old file with a new one: page.js becomes page.1a2b3c4d5e.js.
# Only the three files a browser asks for by a fixed address keep their names: index.html,
# the service worker and the manifest. Their quoted references to the others are rewritten;
# index.html gets the table of files (address, size, SHA-256) for the loader in place of
# /*SITE_FILES*/{}, and the service worker the list of the version's files and its name.
#
# cmake -DSTAGE=folder-of-plain-names -DSITE=site-folder -P hash_site.cmake
cmake_minimum_required(VERSION 3.16)
set(FIXED index.html sw.js manifest.webmanifest)
file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE})
file(GLOB names RELATIVE ${STAGE} ${STAGE}/*)
list(SORT names)

set(table "")
set(kept "\"./\", \"index.html\", \"manifest.webmanifest\"")
set(renames "")
foreach(name IN LISTS names)
  if(name IN_LIST FIXED)
    continue()
  endif()
  file(SHA256 ${STAGE}/${name} sum)
  string(SUBSTRING ${sum} 0 10 short)
  string(REGEX REPLACE "^(.*)\\.([^.]*)$" "\\1.${short}.\\2" hashed ${name})
  file(SIZE ${STAGE}/${name} size)
  configure_file(${STAGE}/${name} ${SITE}/${hashed} COPYONLY)
  if(table)
    string(APPEND table ",\n  ")
  endif()
  string(APPEND table "\"${name}\": {\"url\": \"${hashed}\", \"size\": ${size}, \"sha256\": \"${sum}\"}")
  string(APPEND kept ", \"${hashed}\"")
  list(APPEND renames "${name}=${hashed}")
endforeach()
string(SHA256 version "${table}")
string(SUBSTRING ${version} 0 10 version)

foreach(name IN LISTS FIXED)
  if(NOT EXISTS ${STAGE}/${name})
    continue()
  endif()
  file(READ ${STAGE}/${name} text)
  foreach(rename IN LISTS renames)
    string(REGEX MATCH "^([^=]*)=(.*)$" _ ${rename})
    string(REPLACE "\"${CMAKE_MATCH_1}\"" "\"${CMAKE_MATCH_2}\"" text "${text}")
  endforeach()
  string(REPLACE "/*SITE_FILES*/{}" "{\n  ${table}\n}" text "${text}")
  string(REPLACE "/*SITE_VERSION*/'dev'" "'${version}'" text "${text}")
  string(REPLACE "/*SITE_KEPT*/[]" "[${kept}]" text "${text}")
  file(WRITE ${SITE}/${name} "${text}")
endforeach()
