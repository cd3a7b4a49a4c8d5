// Turns the simple tables of question markup into text the scanner reads:
// cells separated by a tab, each row ended by a "<br/>". Stateless.
#pragma once

#include <string>
#include <string_view>

namespace kelvo::HTMLTableTag {

// On a copy, in this order: removes every "<table…>" and "</table…>" tag
// (any attributes), every "<tr>" and every "</td>"; "<td>" becomes a tab and
// "</tr>" a "<br/>". Row and cell tags carrying attributes stay as they are.
std::string stringByTransformTableTag(std::string_view text);

}  // namespace kelvo::HTMLTableTag
