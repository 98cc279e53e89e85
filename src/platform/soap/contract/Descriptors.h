#pragma once

#include "platform/soap/contract/MemberFlags.h"

#include <QString>

#include <cstddef>
#include <memory>

namespace soap {

class Remotable;
class XmlData;
struct TypeInfo;

// Static descriptors generated from the contract tables. They describe C++ types;
// namespaces and registered XML names come from a binding's registries.
// Namespaces appear here as labels that a binding resolves to URIs.

enum class TypeKind
{
    String,
    Int,
    Long,
    Short,
    UnsignedByte,
    Double,
    Boolean,
    DateTime,
    Date,
    Time,
    Duration,
    Decimal,
    Bytes,
    Variant,
    RawXml,
    Enum,
    Class,
    Array
};

using TypeGetter = const TypeInfo& (*)();

struct MemberInfo
{
    const char* name;     // declared name (UTF-8)
    const char* xmlName;  // external name, empty for the declared name
    const char* flags;    // flag words: "nillable unbounded attribute text qualified unqualified ref"
    const char* itemName; // item element name of an array member, may be empty
    const char* nsLabel;  // registered namespace of the element, may be empty
    TypeGetter type;
    void* (*field)(Remotable&);
    bool* (*specified)(Remotable&); // null for a required member
};

struct EnumValueInfo
{
    const char* name;    // declared identifier
    const char* xmlName; // wire value, empty for the identifier
};

struct ClassInfo
{
    const char* name;
    TypeGetter base; // null for the remotable base
    Remotable* (*create)();
    const MemberInfo* members;
    std::size_t memberCount;
    const char* options; // option words a constructor sets on every instance
    unsigned traits;     // ClassTrait
};

// Typed access to a value's storage; every pointer is the address of a field,
// parameter or array slot of the described type.
struct ScalarOps
{
    bool (*isNull)(const void*);
    QString (*toText)(const void*);
    void (*fromText)(void*, const QString&); // throws ConversionError
};

struct ObjectOps
{
    Remotable* (*get)(const void*);
    void (*set)(void*, std::unique_ptr<Remotable>);
};

struct RawOps
{
    const XmlData* (*get)(const void*);
    void (*set)(void*, std::unique_ptr<XmlData>);
};

struct EnumOps
{
    int (*get)(const void*);
    void (*set)(void*, int);
    const EnumValueInfo* values;
    std::size_t count;
};

struct ArrayOps
{
    TypeGetter item;
    std::size_t (*size)(const void*);
    const void* (*at)(const void*, std::size_t);
    void* (*append)(void*);
    void (*clear)(void*);
};

struct TypeInfo
{
    TypeKind kind;
    const char* name;   // declared name, the XML Schema name for built-in types
    ScalarOps scalar{}; // simple kinds
    ObjectOps object{}; // Class
    const ClassInfo* cls = nullptr;
    RawOps raw{}; // RawXml
    EnumOps enumeration{};
    ArrayOps array{};
    TypeGetter simpleBase = nullptr; // a named simple type: the type it stands on
};

// Static shape of a service interface: operations in slot order.
struct ParamInfo
{
    const char* name;
    TypeGetter type;
    bool inOut;
};

struct OperationInfo
{
    const char* name;
    TypeGetter result; // null for a procedure
    const ParamInfo* params;
    std::size_t paramCount;
};

struct InterfaceInfo
{
    const char* name;
    const char* guid;
    const OperationInfo* operations;
    std::size_t operationCount;
};

// Traits of a class descriptor.
enum ClassTrait : unsigned
{
    PlainClass = 0,
    FaultClass = 1 << 0,
    HeaderClass = 1 << 1
};

bool isSimpleKind(TypeKind kind);

// Parsing of the word lists of the contract tables; throws SoapError on an unknown word.
MemberFlags parseMemberFlags(const char* words);
SerializeOptions parseSerializeOptions(const char* words);
InvokeOptions parseInvokeOptions(const char* words);

} // namespace soap
