#include "app/settings.h"

namespace marvend {

SettingsPaths SettingsPathsIn(const std::filesystem::path& configDir, std::string_view) {
    return {configDir / "MARVEND.INI", configDir / "MARVEND.INI"};
}
Settings ReadSettings(const SettingsPaths&) {
    return {};
}
std::string_view OptionKeyName(OptionKey) {
    return {};
}
WriteStatus WriteOptionFlag(const SettingsPaths&, OptionKey, bool) {
    return {};
}
WriteStatus ToggleOption(const SettingsPaths&, OptionKey, std::int16_t&) {
    return {};
}
WriteStatus WriteIconFontKeys(const SettingsPaths&, const IconFontKeys&) {
    return {};
}
WriteStatus WriteFileKeys(const SettingsPaths&, const std::string&, const std::string&) {
    return {};
}
WriteStatus WriteWindowKeys(const SettingsPaths&, const WindowKeys&) {
    return {};
}
std::int16_t Use24HourFrom(std::optional<bool> localeSays24Hour, std::int16_t defaultValue) {
    return localeSays24Hour ? static_cast<std::int16_t>(*localeSays24Hour) : defaultValue;
}
bool NoticeConcernsTimeFormat(std::optional<std::string_view> section) {
    return !section || *section == "intl" || *section == "Intl";
}

}  // namespace marvend
