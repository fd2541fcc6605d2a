// Line splitting of the "key=value" text files behind the preference store and the string
// tables: a line ends at '\n' or at the end of the data; empty lines and lines starting
// with '#' hold no entry. Stateless; safe from any thread.
#pragma once

#include <cstddef>
#include <string>

// Gives in strLine the next line of strData from nPos that is neither empty nor a comment,
// without its '\n', and moves nPos behind it. False when no such line is left.
bool HostNextEntryLine(const std::string& strData, size_t& nPos, std::string& strLine);
