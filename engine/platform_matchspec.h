#pragma once

// Wildcard matching of names against a list of file specifications.

// True when name matches one element of spec, a list separated by ";". Leading blanks of an
// element are ignored; an element "*.*" matches every name; "*" matches any run of bytes ("/"
// included), "?" exactly one byte; every other byte stands for itself, ASCII letters without
// regard to case. An element must match the whole name. Null arguments match nothing.
bool matchSpec(const char* name, const char* spec);
