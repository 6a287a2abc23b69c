#include "model/display_line.h"

namespace marvend {

std::string DisplayLine(const MarvendEvent&, bool) {
    return {};
}
int AddToListBox(const MarvendEvent&, ListBoxModel&, bool) {
    return ListBoxModel::kNone;
}
void FillListBox(const MarvendEventList&, ListBoxModel&, bool) {}
int ItemIdOfLineData(std::int32_t data) {
    return static_cast<std::int16_t>(data & 0xFFFF);
}
std::optional<int> SelectedItemId(const ListBoxModel&) {
    return std::nullopt;
}

}  // namespace marvend
