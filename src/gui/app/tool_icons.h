#pragma once

#include <QIcon>
#include <string_view>

namespace tunevine {

// The 16 x 16 picture of a tool button, by the name of the menu item it runs; a null
// icon for an item without a button.
QIcon toolIcon(std::string_view itemName);

}  // namespace tunevine
