# Writes the files one after the other into one.
#   cmake -DOUT=all.js -DFILES="a.js;b.js" -P joinfiles.cmake
set(all "")
foreach(f IN LISTS FILES)
  file(READ ${f} one)
  string(APPEND all "${one}")
endforeach()
file(WRITE ${OUT}.part "${all}")
file(RENAME ${OUT}.part ${OUT})
