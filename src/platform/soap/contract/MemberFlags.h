#pragma once

namespace soap {

// Wire flags of a member, parameter or result.
enum MemberFlag : unsigned
{
    None = 0,
    Optional = 1 << 0,    // has a specified flag; written only when set
    Unbounded = 1 << 1,   // array written inline, one element per item
    Nillable = 1 << 2,    // may travel as xsi:nil="true"
    Unqualified = 1 << 3, // element in no namespace
    Attribute = 1 << 4,   // XML attribute of the owner's element
    Text = 1 << 5,        // character content of the owner's element
    Qualified = 1 << 6,   // attribute in the owner's namespace
    Ref = 1 << 7          // global element in the member's (or its type's) namespace
};
using MemberFlags = unsigned;

// Serialization options of a class or array type (instance options add to them).
enum SerializeOption : unsigned
{
    NoOptions = 0,
    HolderClass = 1 << 0,  // adds no element of its own
    InlineArrays = 1 << 1, // arrays of the type travel inline
    LiteralParam = 1 << 2  // travels as a body element of its own
};
using SerializeOptions = unsigned;

// Invoke options of an interface; accumulated across registrations.
enum InvokeOption : unsigned
{
    NoInvokeOptions = 0,
    Document = 1 << 0,     // document style; rpc/encoded without it
    Literal = 1 << 1,      // literal-parameter convention
    HasNamespace = 1 << 2, // the interface namespace is given explicitly
    HttpPort = 1 << 3      // table word only: an HTTP GET/POST port, never called over SOAP
};
using InvokeOptions = unsigned;

} // namespace soap
