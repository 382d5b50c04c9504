# Writes the service worker (sw.js) with the page's files it keeps and their version: a hash of
# all of them together, so that any change to one gives a new version.
#   cmake -DIN=sw.js.in -DOUT=sw.js -DFILES="a;b;..." -P swversion.cmake
set(all "")
set(names "")
foreach(f IN LISTS FILES)
  file(SHA256 ${f} one)
  string(APPEND all ${one})
  get_filename_component(name ${f} NAME)
  list(APPEND names "'${name}'")
endforeach()
list(JOIN names ", " ZENDRILL_BUNDLEFILES)
string(SHA256 hash "${all}")
string(SUBSTRING ${hash} 0 16 ZENDRILL_BUNDLE)
configure_file(${IN} ${OUT} @ONLY)
