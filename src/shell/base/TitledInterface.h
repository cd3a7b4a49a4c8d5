// A plain interface file for a screen whose own layout is not built yet: a
// white full-screen view with the screen's title across the top, which
// becomes the owner's view. Registered under the file's name, like every
// interface file (UINib). Main thread.
#pragma once

#include <memory>
#include <string>

namespace kelvo {

class UILabel;
class UIView;

// The view and its title label.
std::shared_ptr<UIView> buildTitledView(const std::string& title, std::shared_ptr<UILabel>& titleLabel);
void registerTitledInterface(const std::string& nibName, const std::string& title);

}  // namespace kelvo
