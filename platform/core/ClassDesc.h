// SPDX-License-Identifier: MIT
#pragma once
// One description per class: its fields with their wire names, its class-wide fields (kept per World),
// the methods that may be called by name with their argument types, and the installation settings its
// fields are filled from. Inspection (the drive interface, the developer's window), calls by name (delayed
// calls, buttons, the drive) and settings all read this description; nothing else lists the fields.
//
// A class describes itself where it declares its members, each written once:
//
//   class Lamp : public eng::Component {
//       JJ_COMPONENT(Lamp)
//   public:
//       JJ_FIELD(int, lit) = 0;                          // inspected as "lit"
//       JJ_SETTING(std::string, colour, "lampColour");  // filled from the setting "lampColour"
//       JJ_CLASS_FIELD(int, count, 0);                  // class-wide, per World: Lamp::count()
//       JJ_INSTANCE(instance);                          // Lamp::instance(), found by class name
//       JJ_METHOD(void, Toggle)();                      // callable by name as "Toggle"
//       JJ_METHOD(int, Add)(int amount);                // one number argument; answers a value
//   };
//
// Values inspect as JSON: numbers, texts and booleans as themselves, vectors and colours as lists,
// object handles as the object's name (null when gone), std::vector as a list, records
// (JJ_RECORD_FIELDS) as objects, any other type through an ADL to_json(nlohmann::json&, const T&) that its
// header declares and its source defines.
//
// The hooks below are made in every file that includes a described class, so they talk to JSON only through
// the out-of-line calls of JsonOps.h: a component's header pulls in nlohmann/json by its forward declaration
// alone. What reads or writes whole JSON values (inspection, the drive, settings) includes nlohmann/json.hpp.

#include "platform/core/ClassFields.h"
#include "platform/core/JsonOps.h"
#include "platform/core/Methods.h"

#include <concepts>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace eng {

class Component;
class World;

struct FieldInfo {
    std::string_view name;
    // Writes the field of `object` (the described class, as void*) into `out`.
    void (*read)(const void* object, nlohmann::json& out) = nullptr;
    // Sets the field from JSON; false when the value has another type. Null for fields that cannot be
    // written from JSON (object handles, clips).
    bool (*write)(void* object, const nlohmann::json& in) = nullptr;
    // The installation setting the field is filled from, or empty.
    std::string_view setting;
};

struct MethodInfo {
    std::string_view name;
    // Argument kinds in order: "number", "bool", "text" or "callback".
    std::vector<std::string> args;
    bool returnsValue = false;
    // Calls the method; false (nothing called) when the arguments do not fit. A result goes to `result`.
    bool (*call)(void* object, std::span<const Arg> args, nlohmann::json& result) = nullptr;
    // A class-wide operation (JJ_STATIC_METHOD): `call` does not use the object, which may be null.
    bool classWide = false;
};

// An operation of a record that a described class holds in a field (JJ_RECORD_CALL): the drive's `call`
// with a "field".
struct RecordCallInfo {
    std::string_view field;
    std::string_view method;
    bool (*call)(void* object, std::span<const Arg> args, nlohmann::json& result) = nullptr;
};

struct ClassFieldInfo {
    std::string_view name;
    void (*read)(World& world, nlohmann::json& out) = nullptr;
    // Sets the field in `world` from JSON; false when the value has another type or the field's type
    // cannot be written from JSON (handles).
    bool (*write)(World& world, const nlohmann::json& in) = nullptr;
};

class ClassDesc {
public:
    ClassDesc(std::string_view className, const ClassDesc* baseClass) : name(className), base(baseClass) {}
    ClassDesc(const ClassDesc&) = delete;
    ClassDesc& operator=(const ClassDesc&) = delete;

    std::string_view name;
    const ClassDesc* base; // fields and methods of the base class come first
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<ClassFieldInfo> classFields;
    std::vector<RecordCallInfo> recordCalls;
    // The class's registered static instance in a world, when it has one (JJ_INSTANCE).
    Component* (*instance)(World& world) = nullptr;

    const MethodInfo* FindMethod(std::string_view method) const {
        for (const ClassDesc* d = this; d; d = d->base)
            for (const auto& m : d->methods)
                if (m.name == method) return &m;
        return nullptr;
    }
    const RecordCallInfo* FindRecordCall(std::string_view field, std::string_view method) const {
        for (const ClassDesc* d = this; d; d = d->base)
            for (const auto& r : d->recordCalls)
                if (r.field == field && r.method == method) return &r;
        return nullptr;
    }
    const FieldInfo* FindField(std::string_view field) const {
        for (const ClassDesc* d = this; d; d = d->base)
            for (const auto& f : d->fields)
                if (f.name == field) return &f;
        return nullptr;
    }
    // Every field by its wire name into `out` (an object).
    void Read(const void* object, nlohmann::json& out) const;
    void ReadClassFields(World& world, nlohmann::json& out) const;
    // Fills the fields that name a setting from `settings` (an object of setting name -> value).
    // Returns the names of the settings that were missing or of another type; those fields keep their value.
    std::vector<std::string> ApplySettings(void* object, const nlohmann::json& settings) const;
};

// ---------------------------------------------------------------- values to and from JSON

namespace detail {
struct RecordProbe {
    template <class V> void operator()(const char*, V&&) const {}
};
template <class T>
concept DescribedRecord = requires(const T& v) {
    JjVisitFields(v, RecordProbe{});
};
template <class T>
concept RefLike = requires(const T& r) {
    r.Get();
    r.Id();
};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsSharedRecord : std::false_type {};
template <class T> struct IsSharedRecord<std::shared_ptr<T>> : std::bool_constant<DescribedRecord<T>> {};
// A type whose header declares `bool ReadJson(const nlohmann::json&, T&)` (ADL), defined in its source:
// false (the value untouched) when the JSON is not of its form.
template <class T>
concept JsonReader = requires(const nlohmann::json& in, T& v) {
    { ReadJson(in, v) } -> std::same_as<bool>;
};
} // namespace detail

class Object;
struct ObjectId;
class Routine;
// Writes the path (ObjectPath.h) of the object `o` (or the id) is or sits on, or null when there is none
// (SceneObject.cpp).
void WritePathOrNull(nlohmann::json& out, const Object* o);
void WritePathOrNull(nlohmann::json& out, ObjectId id);

template <class T> void ToField(nlohmann::json& out, const T& value) {
    if constexpr (std::is_arithmetic_v<T>) {
        jsonops::SetArithmetic(out, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        jsonops::SetText(out, value);
    } else if constexpr (std::is_enum_v<T>) {
        jsonops::SetArithmetic(out, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (detail::RefLike<T>) {
        WritePathOrNull(out, value.Id());
    } else if constexpr (detail::IsOptional<T>::value) {
        if (value)
            ToField(out, *value);
        else
            jsonops::SetNull(out);
    } else if constexpr (std::is_same_v<T, const char*>) {
        if (value)
            jsonops::SetText(out, value);
        else
            jsonops::SetNull(out);
    } else if constexpr (std::is_pointer_v<T>) {
        WritePathOrNull(out, value);
    } else if constexpr (detail::IsVector<T>::value) {
        jsonops::SetEmptyList(out);
        for (const auto& item : value)
            ToField(jsonops::Append(out), item);
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
        jsonops::Assign(out, value);
    } else if constexpr (detail::DescribedRecord<T>) {
        jsonops::SetEmptyObject(out);
        JjVisitFields(
            value, [&out](const char* n, const auto& member) { ToField(jsonops::Member(out, n), member); });
    } else {
        to_json(out, value); // ADL: vectors, colours, clips, templates ...
    }
}

// False (the value untouched) when the JSON has another type.
template <class T> bool FromField(const nlohmann::json& in, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!jsonops::IsBool(in)) return false;
        value = jsonops::GetBool(in);
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (!jsonops::IsNumber(in)) return false;
        value = jsonops::GetNumber<T>(in);
    } else if constexpr (std::is_enum_v<T>) {
        // Enumerations travel as their integer values, the way they inspect.
        if (!jsonops::IsInteger(in)) return false;
        value = static_cast<T>(jsonops::GetNumber<std::underlying_type_t<T>>(in));
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!jsonops::IsText(in)) return false;
        value = jsonops::GetText(in);
    } else if constexpr (detail::IsVector<T>::value) {
        if (!jsonops::IsList(in)) return false;
        const size_t n = jsonops::Size(in);
        T items(n);
        for (size_t i = 0; i < n; ++i)
            if (!FromField(jsonops::At(in, i), items[i])) return false;
        value = std::move(items);
    } else if constexpr (detail::DescribedRecord<T>) {
        if (!jsonops::IsObject(in)) return false;
        T rec = value;
        bool ok = true;
        JjVisitFields(rec, [&](const char* n, auto& member) {
            if (const nlohmann::json* m = jsonops::Find(in, n); m && !FromField(*m, member)) ok = false;
        });
        if (!ok) return false;
        value = std::move(rec);
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
        jsonops::Assign(value, in);
    } else if constexpr (detail::IsOptional<T>::value) {
        // null is "none", the way an empty optional inspects.
        if (jsonops::IsNull(in)) {
            value.reset();
            return true;
        }
        typename T::value_type item{};
        if (!FromField(in, item)) return false;
        value = std::move(item);
    } else if constexpr (detail::IsSharedRecord<T>::value) {
        // A fresh record, so a value shared with others is never changed through this one.
        if (jsonops::IsNull(in)) {
            value = nullptr;
            return true;
        }
        auto fresh = std::make_shared<typename T::element_type>();
        if (!FromField(in, *fresh)) return false;
        value = std::move(fresh);
    } else if constexpr (detail::JsonReader<T>) {
        return ReadJson(in, value);
    } else {
        return false;
    }
    return true;
}

// Whether a parameter of a method called by name is read from a JSON list or object (eng::ArgValue) by
// FromField: records, lists, optional and shared records, JSON itself and the types with a ReadJson.
template <class T> struct JsonArgument : std::false_type {};
template <class T>
requires(detail::DescribedRecord<T> || detail::IsVector<T>::value || detail::IsSharedRecord<T>::value ||
         (detail::JsonReader<T> && !std::is_enum_v<T>) ||
         std::is_same_v<T, nlohmann::json>) struct JsonArgument<T> : std::true_type {
};
template <class T> struct JsonArgument<std::optional<T>> : JsonArgument<T> {};
template <class T> constexpr bool kJsonArgument = JsonArgument<std::remove_cvref_t<T>>::value;

// Whether FromField can set a T: numbers, booleans, texts, records and lists of these.
template <class T>
struct WritableField : std::bool_constant<std::is_arithmetic_v<T> || std::is_enum_v<T> ||
                                          std::is_same_v<T, std::string> || detail::DescribedRecord<T>> {};
template <class T, class A> struct WritableField<std::vector<T, A>> : WritableField<T> {};
template <class T>
constexpr bool kWritableField = WritableField<std::remove_const_t<T>>::value && !std::is_const_v<T>;

// ---------------------------------------------------------------- the registration hooks

namespace detail {

// `Self` is the described class; it may still be incomplete where a hook is declared, so every use of
// its members sits in a template that is instantiated once the class is complete.
template <class Self> auto* Cast(void* object) {
    if constexpr (std::is_base_of_v<Component, Self>)
        return static_cast<Self*>(static_cast<Component*>(object));
    else
        return static_cast<Self*>(object);
}
template <class Self> auto* Cast(const void* object) {
    if constexpr (std::is_base_of_v<Component, Self>)
        return static_cast<const Self*>(static_cast<const Component*>(object));
    else
        return static_cast<const Self*>(object);
}

template <class Self, class Access> struct FieldThunk {
    static void Read(const void* object, nlohmann::json& out) {
        Access{}(*Cast<Self>(object), [&out](const auto& v) { ToField(out, v); });
    }
    static bool Write(void* object, const nlohmann::json& in) {
        bool ok = false;
        Access{}(*Cast<Self>(object), [&](auto& v) {
            if constexpr (kWritableField<std::remove_reference_t<decltype(v)>>) ok = FromField(in, v);
        });
        return ok;
    }
};

template <class Self> struct FieldHook {
    template <class Access> FieldHook(std::string_view name, Access, std::string_view setting = {}) {
        Self::JjDesc().fields.push_back(
            {name, &FieldThunk<Self, Access>::Read, &FieldThunk<Self, Access>::Write, setting});
    }
};

// A read-only value computed from the object (engine classes whose state sits behind accessors).
template <class Self, class Compute> struct ReadThunk {
    static void Read(const void* object, nlohmann::json& out) {
        ToField(out, Compute{}(*Cast<Self>(object)));
    }
};

template <class Self> struct ReadHook {
    template <class Compute> ReadHook(std::string_view name, Compute) {
        Self::JjDesc().fields.push_back({name, &ReadThunk<Self, Compute>::Read, nullptr, {}});
    }
};

// A value the class writes into the JSON itself, in its source (JJ_READ_JSON).
template <class Self, class Write> struct ReadJsonThunk {
    static void Read(const void* object, nlohmann::json& out) { Write{}(*Cast<Self>(object), out); }
};

template <class Self> struct ReadJsonHook {
    template <class Write> ReadJsonHook(std::string_view name, Write) {
        Self::JjDesc().fields.push_back({name, &ReadJsonThunk<Self, Write>::Read, nullptr, {}});
    }
};

template <class Self, class Access> struct ClassFieldThunk {
    static void Read(World& world, nlohmann::json& out) {
        Access{}(static_cast<Self*>(nullptr), world, [&out](const auto& v) { ToField(out, v); });
    }
    static bool Write(World& world, const nlohmann::json& in) {
        bool ok = false;
        Access{}(static_cast<Self*>(nullptr), world, [&](auto& v) {
            if constexpr (kWritableField<std::remove_reference_t<decltype(v)>>) ok = FromField(in, v);
        });
        return ok;
    }
};

template <class Self> struct ClassFieldHook {
    template <class Access> ClassFieldHook(std::string_view name, Access) {
        Self::JjDesc().classFields.push_back(
            {name, &ClassFieldThunk<Self, Access>::Read, &ClassFieldThunk<Self, Access>::Write});
    }
};

template <class Self, class Access> struct InstanceThunk {
    static Component* Get(World& world) { return Access{}(static_cast<Self*>(nullptr), world); }
};

template <class Self> struct InstanceHook {
    template <class Access> explicit InstanceHook(Access) {
        Self::JjDesc().instance = &InstanceThunk<Self, Access>::Get;
    }
};

template <class T> const char* ArgKind() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>)
        return "bool";
    else if constexpr (std::is_arithmetic_v<U> || std::is_enum_v<U>)
        return "number";
    else if constexpr (std::is_invocable_v<U&> || std::is_invocable_v<U&, bool>)
        return "callback";
    else if constexpr (kJsonArgument<U>)
        return "json";
    else
        return "text";
}

// ConvertArg (Methods.h), and for a parameter read from JSON, the JSON value the caller handed (a text
// as a JSON string).
template <class A> bool ConvertMethodArg(const Arg& in, A& out) {
    if constexpr (kJsonArgument<A>) {
        if (const auto* s = std::get_if<std::string>(&in)) return FromField(*jsonops::TextValue(*s), out);
        const auto* v = std::get_if<ArgValue>(&in);
        return v && v->value && FromField(*v->value, out);
    } else if constexpr (std::is_enum_v<std::remove_cvref_t<A>> && JsonReader<std::remove_cvref_t<A>>) {
        // An enumeration with names takes its name as well as its number.
        if (const auto* s = std::get_if<std::string>(&in)) return ReadJson(*jsonops::TextValue(*s), out);
        return ConvertArg(in, out);
    } else {
        return ConvertArg(in, out);
    }
}

template <class Fn> struct MethodTraits;
template <class C, class R, class... A> struct MethodTraits<R (C::*)(A...)> {
    using Result = R;
    using Args = std::tuple<std::remove_cvref_t<A>...>;
    static constexpr bool kClassWide = false;
};
template <class C, class R, class... A>
struct MethodTraits<R (C::*)(A...) const> : MethodTraits<R (C::*)(A...)> {};
// A class-wide operation (JJ_STATIC_METHOD): called without an object.
template <class R, class... A> struct MethodTraits<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<std::remove_cvref_t<A>...>;
    static constexpr bool kClassWide = true;
};

template <class Self, class Pick> struct MethodThunk {
    using Fn = decltype(Pick{}(static_cast<Self*>(nullptr)));
    using Traits = MethodTraits<Fn>;

    static std::vector<std::string> ArgKinds() {
        std::vector<std::string> out;
        std::apply([&](const auto&... a) { (out.emplace_back(ArgKind<decltype(a)>()), ...); },
                   typename Traits::Args{});
        return out;
    }
    static constexpr bool kTakesArgs =
        std::is_same_v<typename Traits::Args, std::tuple<std::span<const Arg>>>;
    static constexpr bool kRoutine = std::is_same_v<typename Traits::Result, Routine>;
    static constexpr bool kAnswers = !std::is_void_v<typename Traits::Result> && !kRoutine;

    static bool Call(void* object, std::span<const Arg> args, nlohmann::json& result) {
        if constexpr (kTakesArgs) {
            // The method reads the arguments itself and says whether they fit.
            return (Cast<Self>(object)->*Pick{}(static_cast<Self*>(nullptr)))(args);
        } else {
            return CallTyped(object, args, result);
        }
    }
    static bool CallTyped(void* object, std::span<const Arg> args, nlohmann::json& result) {
        typename Traits::Args values{};
        constexpr size_t n = std::tuple_size_v<typename Traits::Args>;
        if (args.size() != n) return false;
        bool fits = std::apply(
            [&](auto&... v) {
                size_t i = 0;
                return (ConvertMethodArg(args[i++], v) && ... && true);
            },
            values);
        if (!fits) return false;
        Fn fn = Pick{}(static_cast<Self*>(nullptr));
        auto invoke = [&](auto&... v) {
            if constexpr (Traits::kClassWide)
                return fn(v...);
            else
                return (Cast<Self>(object)->*fn)(v...);
        };
        if constexpr (std::is_void_v<typename Traits::Result>)
            std::apply(invoke, values);
        else if constexpr (kRoutine)
            // A step-wise routine called by name runs on its component, as the component would start it.
            Cast<Self>(object)->RunRoutine(std::apply(invoke, values));
        else
            ToField(result, std::apply(invoke, values));
        return true;
    }
};

template <class Self, class Fn> struct RecordCallThunk {
    static bool Call(void* object, std::span<const Arg> args, nlohmann::json& result) {
        return Fn{}(*Cast<Self>(object), args, result);
    }
};

template <class Self> struct RecordCallHook {
    template <class Fn> RecordCallHook(std::string_view field, std::string_view method, Fn) {
        Self::JjDesc().recordCalls.push_back({field, method, &RecordCallThunk<Self, Fn>::Call});
    }
};

template <class Self> struct MethodHook {
    template <class Pick> MethodHook(std::string_view name, Pick) {
        using Thunk = MethodThunk<Self, Pick>;
        Self::JjDesc().methods.push_back(
            {name, Thunk::ArgKinds(), Thunk::kAnswers, &Thunk::Call, Thunk::Traits::kClassWide});
    }
    // A method that reads its arguments itself; `args` are their kinds, for the reader.
    template <class Pick> MethodHook(std::string_view name, Pick, std::initializer_list<const char*> args) {
        using Thunk = MethodThunk<Self, Pick>;
        static_assert(Thunk::kTakesArgs, "JJ_CALL_AS wants a method bool(std::span<const eng::Arg>)");
        Self::JjDesc().methods.push_back(
            {name, {args.begin(), args.end()}, false, &Thunk::Call, Thunk::Traits::kClassWide});
    }
};

} // namespace detail

// Calls the const member `fn` of `record` with `args` converted to its parameters and writes the result;
// false (nothing called) when the arguments do not fit. For JJ_RECORD_CALL bodies.
template <class Rec, class R, class... A>
bool CallRecord(const Rec& record, R (Rec::*fn)(A...) const, std::span<const Arg> args,
                nlohmann::json& result) {
    std::tuple<std::remove_cvref_t<A>...> values{};
    if (args.size() != sizeof...(A)) return false;
    const bool fits = std::apply(
        [&](auto&... v) {
            size_t i = 0;
            return (detail::ConvertMethodArg(args[i++], v) && ... && true);
        },
        values);
    if (!fits) return false;
    ToField(result, std::apply([&](auto&... v) { return (record.*fn)(v...); }, values));
    return true;
}

} // namespace eng

// ---------------------------------------------------------------- the macros

// In the body of a class that derives from a described one (eng::Component or another component).
#define JJ_DESCRIBE_(Name, Wire)                                                                             \
public:                                                                                                      \
    using JjBase [[maybe_unused]] = JjSelf;                                                                  \
    using JjSelf [[maybe_unused]] = Name;                                                                    \
    static ::eng::ClassDesc& JjDesc() {                                                                      \
        static ::eng::ClassDesc desc{Wire, &JjBase::JjDesc()};                                               \
        return desc;                                                                                         \
    }                                                                                                        \
    static constexpr std::string_view StaticClassName() {                                                    \
        return Wire;                                                                                         \
    }                                                                                                        \
    std::string_view ClassName() const override {                                                            \
        return Wire;                                                                                         \
    }                                                                                                        \
    const ::eng::ClassDesc& Description() const override {                                                   \
        return JjDesc();                                                                                     \
    }                                                                                                        \
    std::uint32_t CallbackMask(const std::type_info*& jjOf) const override {                                 \
        jjOf = &typeid(Name);                                                                                \
        return ::eng::detail::Overrides(&Name::OnFrame) * kFrameCallback |                                   \
               ::eng::detail::Overrides(&Name::OnImmediateGui) * kGuiCallback |                              \
               ::eng::detail::Overrides(&Name::OnFocusChanged) * kFocusCallback |                            \
               ::eng::detail::Overrides(&Name::OnPauseChanged) * kPauseCallback;                             \
    }

// A component class named as the system names it: `JJ_COMPONENT(Player)` first in the class body.
#define JJ_COMPONENT(Name) JJ_DESCRIBE_(Name, #Name)
// A component whose C++ name differs from the name it answers to by name (inspection, calls).
#define JJ_COMPONENT_AS(Name, Wire) JJ_DESCRIBE_(Name, Wire)

// A member field, inspected under its own name: `JJ_FIELD(int, nooftimes) = 1;`.
#define JJ_FIELD(Type, name) JJ_FIELD_AS(Type, name, #name)
#define JJ_FIELD_AS(Type, name, wire)                                                                        \
    static inline const ::eng::detail::FieldHook<JjSelf> jjField_##name{                                     \
        wire, [](auto& jjSelf, auto&& jjVisit) -> void { jjVisit(jjSelf.name); }};                           \
    Type name

// A member field filled from the installation setting `key` when the object is set up
// (eng::ApplySettings): `JJ_SETTING(std::string, appId_Android, "appId_Android");`.
#define JJ_SETTING(Type, name, key)                                                                          \
    static inline const ::eng::detail::FieldHook<JjSelf> jjField_##name{                                     \
        #name, [](auto& jjSelf, auto&& jjVisit) -> void { jjVisit(jjSelf.name); }, key};                     \
    Type name

// A value computed from the object, inspected under `wire`; `self` names the object:
// `JJ_READ("mass", self.mass());`.
#define JJ_READ(wire, ...)                                                                                   \
    static inline const ::eng::detail::ReadHook<JjSelf> JJ_CONCAT_(jjRead_, __LINE__) {                      \
        wire, [](const auto& self) { return __VA_ARGS__; }                                                   \
    }
// A value that the class's source writes as JSON, inspected under `wire`; `self` names the object and `out`
// the JSON to fill, so the header needs no more of JSON than its forward declaration:
// `JJ_READ_JSON("bannerView", self.ViewState(false, out));`.
#define JJ_READ_JSON(wire, ...)                                                                              \
    static inline const ::eng::detail::ReadJsonHook<JjSelf> JJ_CONCAT_(jjRead_, __LINE__) {                  \
        wire, [](const auto& self, ::nlohmann::json& out) -> void { __VA_ARGS__; }                           \
    }
#define JJ_CONCAT2_(a, b) a##b
#define JJ_CONCAT_(a, b) JJ_CONCAT2_(a, b)

// A class-wide field kept per World: `JJ_CLASS_FIELD(bool, dead, false);` gives `Player::dead()` (the
// current World's) and `Player::dead(world)`, starting at `false` in every World.
#define JJ_CLASS_FIELD(Type, name, ...)                                                                      \
    static inline const char jjSlot_##name = 0;                                                              \
    static Type& name(::eng::World& jjWorld) {                                                               \
        return ::eng::ClassFields(jjWorld).Get<Type>(&jjSlot_##name, [] { return Type{__VA_ARGS__}; });      \
    }                                                                                                        \
    static Type& name() {                                                                                    \
        return name(::eng::CurrentWorld());                                                                  \
    }                                                                                                        \
    static inline const ::eng::detail::ClassFieldHook<JjSelf> jjClassField_##name {                          \
#name,                                                                                               \
            [](auto* jjTag, ::eng::World& jjWorld,                                                           \
               auto&& jjVisit) -> void { jjVisit(std::remove_pointer_t<decltype(jjTag)>::name(jjWorld)); }   \
    }

// The class's registered static instance, a class-wide handle: `JJ_INSTANCE(instance);`.
#define JJ_INSTANCE(name)                                                                                    \
    JJ_CLASS_FIELD(::eng::Ref<JjSelf>, name, nullptr);                                                       \
    static inline const ::eng::detail::InstanceHook<JjSelf> jjInstance_##name {                              \
        [](auto* jjTag, ::eng::World& jjWorld) -> ::eng::Component* {                                        \
            return std::remove_pointer_t<decltype(jjTag)>::name(jjWorld).Get();                              \
        }                                                                                                    \
    }

// An already declared method `bool name(std::span<const eng::Arg>)` callable by name as `wire`; it reads
// the arguments itself and returns whether they fit. The kinds it takes at most follow, for the reader:
// `JJ_CALL_AS("ShowBanner", ShowBannerByName, "text", "text");`.
#define JJ_CALL_AS(wire, name, ...)                                                                          \
    static inline const ::eng::detail::MethodHook<JjSelf> jjMethod_##name {                                  \
        wire, [](auto* jjTag) { return &std::remove_pointer_t<decltype(jjTag)>::name; }, {                   \
            __VA_ARGS__                                                                                      \
        }                                                                                                    \
    }

// A method callable by name: `JJ_METHOD(void, CheckFlip)();`. Arguments may be numbers, booleans
// and texts; a result is answered as a value.
#define JJ_METHOD(Result, name)                                                                              \
    static inline const ::eng::detail::MethodHook<JjSelf> jjMethod_##name{                                   \
        #name, [](auto* jjTag) { return &std::remove_pointer_t<decltype(jjTag)>::name; }};                   \
    Result name

// An operation of a record held in a field, callable by the drive's `call` with "field": `body` is a
// captureless lambda (auto& self, std::span<const eng::Arg> args, nlohmann::json& result) -> bool, usually
// eng::CallRecord(self.field, &Record::Method, args, result).
#define JJ_RECORD_CALL(field, method, ...)                                                                   \
    static inline const ::eng::detail::RecordCallHook<JjSelf> JJ_CONCAT_(jjRecordCall_, __LINE__) {          \
        field, method, __VA_ARGS__                                                                           \
    }

// A class-wide operation callable by name (on any object of the class, the registered instance, or with
// none live when the class is registered): `JJ_STATIC_METHOD(void, Rate)();`.
#define JJ_STATIC_METHOD(Result, name)                                                                       \
    static inline const ::eng::detail::MethodHook<JjSelf> jjMethod_##name{                                   \
        #name, [](auto* jjTag) { return &std::remove_pointer_t<decltype(jjTag)>::name; }};                   \
    static Result name

// JJ_METHOD and JJ_STATIC_METHOD for a method callable by name as `wire`, where the operation of that name
// has a form a script cannot write (an awaitable task, a texture): `JJ_METHOD_AS("Fetch", void,
// FetchByName)(`.
#define JJ_METHOD_AS(wire, Result, name)                                                                     \
    static inline const ::eng::detail::MethodHook<JjSelf> jjMethod_##name{                                   \
        wire, [](auto* jjTag) { return &std::remove_pointer_t<decltype(jjTag)>::name; }};                    \
    Result name
#define JJ_STATIC_METHOD_AS(wire, Result, name)                                                              \
    static inline const ::eng::detail::MethodHook<JjSelf> jjMethod_##name{                                   \
        wire, [](auto* jjTag) { return &std::remove_pointer_t<decltype(jjTag)>::name; }};                    \
    static Result name
