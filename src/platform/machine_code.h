#pragma once

#include <string>

namespace zerov {

/// The machine code of the installation whose data folder this is, the identity of its guest
/// account: made at random at its first start and kept in the folder, readable by its owner
/// only. A folder that a stand-in phone host used before keeps the device id it had there.
std::string installation_code(const std::string& data_dir);

}  // namespace zerov
