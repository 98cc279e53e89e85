#pragma once

// Helpers of the contract expansions: iteration over the parameter lists of
// the operation rows, written as (Type, Name) pairs.

#define SOAP_PASTE_I(a, b) a##b
#define SOAP_PASTE(a, b) SOAP_PASTE_I(a, b)
#define SOAP_STRING_I(x) #x
#define SOAP_STRING(x) SOAP_STRING_I(x)

#define SOAP_PARENS ()
#define SOAP_EXPAND(...) SOAP_EXPAND3(SOAP_EXPAND3(SOAP_EXPAND3(SOAP_EXPAND3(__VA_ARGS__))))
#define SOAP_EXPAND3(...) SOAP_EXPAND2(SOAP_EXPAND2(SOAP_EXPAND2(SOAP_EXPAND2(__VA_ARGS__))))
#define SOAP_EXPAND2(...) SOAP_EXPAND1(SOAP_EXPAND1(SOAP_EXPAND1(SOAP_EXPAND1(__VA_ARGS__))))
#define SOAP_EXPAND1(...) __VA_ARGS__

// macro(pair) for every pair, one after the other.
#define SOAP_FOR_EACH(macro, ...) __VA_OPT__(SOAP_EXPAND(SOAP_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define SOAP_FOR_EACH_STEP(macro, first, ...)                                                                \
    macro first __VA_OPT__(SOAP_FOR_EACH_AGAIN SOAP_PARENS(macro, __VA_ARGS__))
#define SOAP_FOR_EACH_AGAIN() SOAP_FOR_EACH_STEP

// macro(pair) for every pair, separated by commas.
#define SOAP_FOR_EACH_COMMA(macro, ...) __VA_OPT__(SOAP_EXPAND(SOAP_FOR_EACH_COMMA_STEP(macro, __VA_ARGS__)))
#define SOAP_FOR_EACH_COMMA_STEP(macro, first, ...)                                                          \
    macro first __VA_OPT__(, SOAP_FOR_EACH_COMMA_AGAIN SOAP_PARENS(macro, __VA_ARGS__))
#define SOAP_FOR_EACH_COMMA_AGAIN() SOAP_FOR_EACH_COMMA_STEP
