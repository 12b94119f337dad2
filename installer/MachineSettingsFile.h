#pragma once
// The machine-wide settings file that stands for the maker's registry key
// "Software\Orvantis\": an INI file in the layout QSettings reads for the organisation
// "Orvantis" at system scope, the key's values in its [General] section. Each write replaces
// the whole file atomically, keeping every other line; a failure leaves the file as it was and
// is reported as false.

#include <string>
#include <string_view>

namespace cantalo::instprobe {

class MachineSettingsFile
{
public:
    static constexpr const char* kDefaultPath = "/etc/xdg/Orvantis.conf";
    static constexpr const char* kPathVariable = "ORC_INSTPROBE_STORE";

    explicit MachineSettingsFile(std::string path);

    // The file named by ORC_INSTPROBE_STORE when it is set and not empty, else kDefaultPath.
    static std::string DefaultPath();

    const std::string& Path() const { return path_; }

    // Sets name=data in [General], creating the folder, the file and the section when they are
    // missing. Leaves exactly one entry of that name in [General]; comments, other keys and
    // other sections stay as they were. name and data are plain text without '=', ';' or line
    // breaks.
    bool SetString(std::string_view name, std::string_view data) const;

private:
    // The file's new contents after setting name=data in [General] of `contents`.
    static std::string WithValue(std::string_view contents, std::string_view name,
                                 std::string_view data);

    std::string path_;
};

} // namespace cantalo::instprobe
