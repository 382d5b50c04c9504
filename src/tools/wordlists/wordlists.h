// The word-list import and export of zendrill-nouns: `import` turns a kvtml or CSV file into a
// noun list, `export` a noun list into kvtml or CSV. Each takes its own arguments after the
// sub-command's name (argv[0]) and returns the exit status.
#pragma once

int wordimport(int argc, char **argv);
int wordexport(int argc, char **argv);
