# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the service worker of the page in SITE from TEMPLATE: the list of every file of the folder, and a stamp of
# their contents that names the cache.
file(GLOB names RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM names sw.js)
list(SORT names)
set(stamp "")
set(files "")
foreach(name IN LISTS names)
    file(SHA256 ${SITE}/${name} sum)
    string(APPEND stamp ${sum})
    string(APPEND files "    \"./${name}\",\n")
endforeach()
string(SHA256 stamp "${stamp}")
string(SUBSTRING ${stamp} 0 16 STAMP)
set(FILES "    \"./\",\n${files}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
