// SPDX-License-Identifier: MIT
#pragma once
// Records mapped by member name. A record is a plain struct whose members are listed once with
// JJ_RECORD_FIELDS; the JSON mapping (Json.h) and the XML serializer (Xml.h) both walk that list, so the
// member names are the names on the wire.
//
//   struct VexoBasicGameSettingsData { int sno = 0; std::string packageName; };
//   JJ_RECORD_FIELDS(VexoBasicGameSettingsData, sno, packageName)
//
// Use it at namespace scope, in the namespace of the type, after the type's definition, and name the type
// without qualification: its spelling is the record's name (the XML root element). Members may be
// int, std::int64_t, bool, float, double, std::string, other records, and std::vector of any of these.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

// Expands macro(ctx, x) for every further argument x (up to 256 of them).
#define JJ_PARENS_ ()
#define JJ_EXPAND_(...) JJ_EXPAND4_(JJ_EXPAND4_(JJ_EXPAND4_(JJ_EXPAND4_(__VA_ARGS__))))
#define JJ_EXPAND4_(...) JJ_EXPAND3_(JJ_EXPAND3_(JJ_EXPAND3_(JJ_EXPAND3_(__VA_ARGS__))))
#define JJ_EXPAND3_(...) JJ_EXPAND2_(JJ_EXPAND2_(JJ_EXPAND2_(JJ_EXPAND2_(__VA_ARGS__))))
#define JJ_EXPAND2_(...) JJ_EXPAND1_(JJ_EXPAND1_(JJ_EXPAND1_(JJ_EXPAND1_(__VA_ARGS__))))
#define JJ_EXPAND1_(...) __VA_ARGS__
#define JJ_FOR_EACH_(macro, ctx, ...) __VA_OPT__(JJ_EXPAND_(JJ_FOR_EACH_STEP_(macro, ctx, __VA_ARGS__)))
#define JJ_FOR_EACH_STEP_(macro, ctx, x, ...)                                                                \
    macro(ctx, x) __VA_OPT__(JJ_FOR_EACH_AGAIN_ JJ_PARENS_(macro, ctx, __VA_ARGS__))
#define JJ_FOR_EACH_AGAIN_() JJ_FOR_EACH_STEP_

#define JJ_RECORD_VISIT_(rec, field) visit(#field, rec.field);

// Defines, for ADL: JjRecordName(const Type*) and JjVisitFields(rec, visit), which calls
// visit(memberName, member) for every listed member in the listed order.
#define JJ_RECORD_FIELDS(Type, ...)                                                                          \
    inline constexpr const char* JjRecordName(const Type*) {                                                 \
        return #Type;                                                                                        \
    }                                                                                                        \
    template <class JjVisitor> void JjVisitFields(Type& rec, JjVisitor&& visit) {                            \
        JJ_FOR_EACH_(JJ_RECORD_VISIT_, rec, __VA_ARGS__)                                                     \
    }                                                                                                        \
    template <class JjVisitor> void JjVisitFields(const Type& rec, JjVisitor&& visit) {                      \
        JJ_FOR_EACH_(JJ_RECORD_VISIT_, rec, __VA_ARGS__)                                                     \
    }

// The same macro under the name the JSON users know it by.
#define JJ_JSON_FIELDS(Type, ...) JJ_RECORD_FIELDS(Type, __VA_ARGS__)

namespace eng {

// A type listed with JJ_RECORD_FIELDS.
template <class T>
concept Record = requires(const T* p) {
    { JjRecordName(p) } -> std::convertible_to<const char*>;
};

template <class T> struct IsVector : std::false_type {};
template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type {};

// Integers other than bool; they are range-checked when read.
template <class T>
concept RecordInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;

} // namespace eng
