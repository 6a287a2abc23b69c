#include "model/list_box_model.h"

namespace marvend {

int ListBoxModel::AddString(std::string) {
    return kNone;
}
bool ListBoxModel::SetItemData(int, std::int32_t) {
    return false;
}
std::int32_t ListBoxModel::GetItemData(int) const {
    return 0;
}
int ListBoxModel::DeleteString(int) {
    return kNone;
}
void ListBoxModel::ResetContent() {}
const std::string& ListBoxModel::GetText(int) const {
    static const std::string kEmpty;
    return kEmpty;
}
int ListBoxModel::SetCurSel(int) {
    return kNone;
}
int ListBoxModel::CompareText(std::string_view, std::string_view) {
    return 0;
}

}  // namespace marvend
