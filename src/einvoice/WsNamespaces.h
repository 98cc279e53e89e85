#pragma once

// Standard namespaces and URIs of the WS-Security and WS-Addressing headers.
namespace wsns {

inline constexpr char Secext[] =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
inline constexpr char Utility[] =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";
inline constexpr char Addressing[] = "http://www.w3.org/2005/08/addressing";
// Type of a password sent as it is (Username Token Profile 1.0).
inline constexpr char PasswordText[] =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordText";

} // namespace wsns
