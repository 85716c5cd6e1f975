# Reads the two fixed values of the protected preference path from their build configuration file
# and generates the header that carries them into the code. Any missing, repeated or malformed
# key stops the configuration with an error naming the file and the key.
#
#   motoflip_generate_protected_prefs_config(<toml file> <header to write>)

# Sets <out_var> to the first capture of value_regex on the one line that assigns <key>.
function(motoflip_read_config_value file key value_regex expected out_var)
    file(STRINGS "${file}" lines REGEX "^[ \t]*${key}[ \t]*=")
    list(LENGTH lines count)
    if(count EQUAL 0)
        message(FATAL_ERROR "${file}: the key \"${key}\" is missing; it must be ${expected}")
    elseif(count GREATER 1)
        message(FATAL_ERROR "${file}: the key \"${key}\" is set more than once")
    endif()
    if(NOT lines MATCHES "^[ \t]*${key}[ \t]*=[ \t]*${value_regex}[ \t]*(#.*)?$")
        message(FATAL_ERROR
            "${file}: the key \"${key}\" must be ${expected}, but the line is: ${lines}")
    endif()
    set(${out_var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

function(motoflip_generate_protected_prefs_config file header)
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "${file}: the protected preference configuration is missing "
            "(keys \"salt\" and \"salt_number\")")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")

    motoflip_read_config_value("${file}" salt "\"([0-9A-Fa-f]+)\""
        "a quoted text of exactly 26 hexadecimal digits (13 bytes)" salt)
    string(LENGTH "${salt}" salt_length)
    if(NOT salt_length EQUAL 26)
        message(FATAL_ERROR "${file}: the key \"salt\" must have exactly 26 hexadecimal digits "
            "(13 bytes), not ${salt_length}")
    endif()

    motoflip_read_config_value("${file}" salt_number "([+-]?(0|[1-9][0-9]*))"
        "a decimal 32-bit signed integer" salt_number)
    if(salt_number GREATER 2147483647 OR salt_number LESS -2147483648)
        message(FATAL_ERROR "${file}: the key \"salt_number\" must be a decimal 32-bit signed "
            "integer, ${salt_number} is out of range")
    endif()
    math(EXPR salt_number "${salt_number}")  # drops a leading "+"

    string(REGEX REPLACE "([0-9A-Fa-f][0-9A-Fa-f])" "0x\\1, " salt_bytes "${salt}")
    string(REGEX REPLACE ", $" "" salt_bytes "${salt_bytes}")
    string(TOLOWER "${salt_bytes}" salt_bytes)
    file(CONFIGURE OUTPUT "${header}" @ONLY CONTENT [=[
#pragma once
// Generated at configure time from @file@; edit that file, not this one.

#include <array>
#include <cstdint>

namespace framework::config {

/// The salt of the protected path's key derivation.
inline constexpr std::array<unsigned char, 13> kProtectedPrefsSalt = {@salt_bytes@};
/// Appended in decimal to each key name to form the key derivation's password.
inline constexpr std::int32_t kProtectedPrefsSaltNumber = @salt_number@;

}  // namespace framework::config
]=])
endfunction()
