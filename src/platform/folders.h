#pragma once

#include <string>

namespace zerov {

/// The folder of the running program, which holds the built "res".
std::string package_folder();

/// Where this user's data belongs.
std::string user_data_folder();

}  // namespace zerov
