#pragma once
// Keys made of a prefix and a number ("Vehicle" and 3 -> "Vehicle3"). Every such key
// is built here so none ever gets a separator, a leading zero or padding.
#include <string>
#include <string_view>

std::string indexedKey(std::string_view prefix, int n);
