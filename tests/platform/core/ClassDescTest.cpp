// SPDX-License-Identifier: MIT
// One description per class: inspection, calls by name, settings and class-wide fields all come from
// the fields and methods a class declares once.
#include "platform/app/Config.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/Record.h"

#include <gtest/gtest.h>

#include <span>

using namespace eng;

namespace classdesc {

struct Reward {
    std::string kind;
    int amount = 0;
};
// Listing the members here is what lets a Reward, alone or inside a vector, be inspected as an
// object with the keys "kind" and "amount".
JJ_RECORD_FIELDS(Reward, kind, amount)

class Lamp : public Component {
    JJ_COMPONENT(Lamp)
public:
    JJ_FIELD(int, lit) = 0;
    // Inspection uses the quoted name, while C++ code uses the member name; "brightnessLevel" must
    // not appear in the output.
    JJ_FIELD_AS(float, brightnessLevel, "brightness") = 0.5f;
    // Inspected as the name of the object it points to, or null once that object has been
    // destroyed.
    JJ_FIELD(Ref<SceneObject>, target);
    JJ_FIELD(Reward, reward) = {"coins", 10};
    JJ_FIELD(std::vector<Reward>, rewards);
    JJ_SETTING(std::string, colour, "lampColour");
    // The quoted name is the key in the settings, whereas inspection answers under "watts". The
    // default of 40 stays when the setting has the wrong type.
    JJ_SETTING(int, watts, "lampWatts") = 40;
    // One value per World, starting at 3 in each. Lamp::count() uses the current world and
    // Lamp::count(w) a given one.
    JJ_CLASS_FIELD(int, count, 3);
    JJ_INSTANCE(instance);
    // Worked out on each inspection and not stored: lit = 2 is read as 4.
    JJ_READ("doubled", self.lit * 2);

    JJ_METHOD(void, Toggle)() { lit = lit ? 0 : 1; }
    // Called by name, the argument arrives as a double and must be a whole number within the range
    // of int.
    JJ_METHOD(int, Add)(int amount) { return lit += amount; }
    JJ_METHOD(void, Name)(std::string text, bool loud) { said = loud ? text + "!" : text; }
    JJ_METHOD(void, Dim)(float level) { brightnessLevel = level; }
    // The raw arguments go to AnyByName, which checks them itself; when it returns false, the call
    // is refused like one with a wrong argument type. "number" describes what it takes.
    JJ_CALL_AS("Any", AnyByName, "number");
    bool AnyByName(std::span<const Arg> args) { return args.size() <= 1; }
    std::string said;

    // Sets the handle of the world that is current when the component is created; a later Lamp in
    // that world replaces it.
    void OnCreated() override { instance() = this; }
};

// A derived class answers its base's fields and methods too.
class BigLamp : public Lamp {
    JJ_COMPONENT_AS(BigLamp, "Big Lamp")
public:
    JJ_FIELD(int, bulbs) = 4;
};

// A subclass that does not describe itself, and an unrelated described class.
class PlainLamp : public Lamp {};
class Switch : public Component {
    JJ_COMPONENT(Switch)
};

TEST(ClassDesc, FindComponentFindsAClassThroughItsSubclassesDescribedOrNot) {
    World world;
    SceneObject* o = world.CreateObject("Shelf");
    // The order of attachment matters: Switch, PlainLamp, BigLamp. A search returns the first
    // match in that order, so Lamp finds `plain` and Component finds `sw`.
    auto* sw = o->AddComponent<Switch>();
    auto* plain = o->AddComponent<PlainLamp>();
    auto* big = o->AddComponent<BigLamp>();
    EXPECT_EQ(o->FindComponent<Switch>(), sw);
    EXPECT_EQ(o->FindComponent<Lamp>(), plain) << "the first component that is a Lamp";
    EXPECT_EQ(o->FindComponent<PlainLamp>(), plain);
    EXPECT_EQ(o->FindComponent<BigLamp>(), big) << "a Lamp that is no BigLamp is passed over";
    EXPECT_EQ(o->FindComponent<Component>(), sw);
    // The match works in one direction only: a plain Lamp is not found when its subclass BigLamp
    // is asked for.
    EXPECT_EQ(world.CreateObject("Bare")->AddComponent<Lamp>()->sceneObject().FindComponent<BigLamp>(),
              nullptr);
    // `plain`, `big` and the Lamp on "Bare"; the Switch is not counted.
    EXPECT_EQ(world.FindComponents<Lamp>().size(), 3u);
    world.Destroy(plain);
    // Destruction takes effect with the frame, after which `big` is the first Lamp left on the
    // shelf.
    world.Frame();
    EXPECT_EQ(o->FindComponent<Lamp>(), big);
}

TEST(ClassDesc, InspectionAnswersEveryDeclaredFieldByItsWireName) {
    World world;
    SceneObject* target = world.CreateObject("Target");
    auto* lamp = world.CreateObject("Lamp")->AddComponent<Lamp>();
    lamp->lit = 2;
    lamp->target = target;
    lamp->rewards = {{"gems", 1}, {"coins", 5}};
    nlohmann::json f = nlohmann::json::object();
    lamp->Inspect(f);
    EXPECT_EQ(f["lit"], 2);
    EXPECT_FLOAT_EQ(f["brightness"].get<float>(), 0.5f);
    EXPECT_FALSE(f.contains("brightnessLevel"));
    EXPECT_EQ(f["target"], "Target");
    EXPECT_EQ(f["reward"], (nlohmann::json{{"kind", "coins"}, {"amount", 10}}));
    EXPECT_EQ(f["rewards"],
              nlohmann::json::parse(R"([{"kind":"gems","amount":1},{"kind":"coins","amount":5}])"));
    EXPECT_EQ(f["doubled"], 4);
    EXPECT_EQ(f["watts"], 40);
    EXPECT_FALSE(f.contains("count")) << "class-wide fields are answered apart";

    world.Destroy(target);
    world.Frame();
    f = nlohmann::json::object();
    lamp->Inspect(f);
    EXPECT_EQ(f["target"], nullptr) << "a handle to a destroyed object reads as null";
}

TEST(ClassDesc, ADerivedClassAnswersItsBaseFieldsAndMethodsUnderItsOwnName) {
    World world;
    auto* big = world.CreateObject("Big")->AddComponent<BigLamp>();
    EXPECT_EQ(big->ClassName(), "Big Lamp");
    nlohmann::json f = nlohmann::json::object();
    big->Inspect(f);
    EXPECT_EQ(f["bulbs"], 4);
    EXPECT_EQ(f["lit"], 0);
    // Toggle is declared only in Lamp, so the call has to pass through BigLamp's description to
    // its base.
    EXPECT_TRUE(big->CallMethod("Toggle"));
    EXPECT_EQ(big->lit, 1);
}

TEST(ClassDesc, MethodsAreCalledByNameWithTheirArgumentTypesChecked) {
    World world;
    Log::SetCapture(true);
    Log::TakeCaptured();
    auto* lamp = world.CreateObject("Lamp")->AddComponent<Lamp>();
    const Arg three[] = {3.0};
    auto result = lamp->CallMethod("Add", three);
    // An ASSERT, as the next line dereferences the result.
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, 3);
    EXPECT_EQ(lamp->Description().FindMethod("Add")->args, (std::vector<std::string>{"number"}));
    EXPECT_TRUE(lamp->Description().FindMethod("Add")->returnsValue);

    const Arg words[] = {std::string("hi"), true};
    ASSERT_TRUE(lamp->CallMethod("Name", words));
    EXPECT_EQ(lamp->said, "hi!");

    // The cases are a missing argument, wrong types, a double too large for int or float, a value
    // one past either end of int, a fraction, and an argument count that AnyByName turns down.
    struct Refused {
        const char* method;
        std::vector<Arg> args;
    };
    // Numbers that do not fit their parameter are refused, not cast.
    for (const Refused& r :
         {Refused{"Add", {}}, Refused{"Add", {std::string("x")}}, Refused{"Add", {1e300}},
          Refused{"Add", {2147483648.0}}, Refused{"Add", {-2147483649.0}}, Refused{"Add", {2.5}},
          Refused{"Dim", {1e300}}, Refused{"Name", {true, true}}, Refused{"Any", {1.0, 2.0}}}) {
        auto refused = lamp->CallMethod(r.method, r.args);
        ASSERT_FALSE(refused) << r.method;
        EXPECT_TRUE(refused.error().message.starts_with(std::string("Lamp.") + r.method + " takes"))
            << r.method;
        EXPECT_TRUE(Log::Contains(refused.error().message, LogLevel::Error))
            << "the refusal is also the log line";
        // Several cases call the same method and may give the same message, so the log is emptied
        // to keep one case from passing on the line of an earlier one.
        Log::TakeCaptured();
    }
    EXPECT_EQ(lamp->lit, 3) << "a refused call changes nothing";
    EXPECT_FLOAT_EQ(lamp->brightnessLevel, 0.5f);
    // The ends of the range still fit.
    const Arg lowest[] = {-2147483648.0};
    // lit is 3 here, so the sum is -2147483645 and does not overflow. The LL is needed because
    // 2147483648 does not fit an int.
    EXPECT_EQ(*lamp->CallMethod("Add", lowest), 3 - 2147483648LL);
    // Far outside the range of int but within that of float: the limit depends on the type of the
    // parameter.
    const Arg large[] = {1e30};
    ASSERT_TRUE(lamp->CallMethod("Dim", large));
    EXPECT_FLOAT_EQ(lamp->brightnessLevel, 1e30f);
    EXPECT_FALSE(lamp->CallMethod("Missing"));
    EXPECT_TRUE(Log::Contains("Trying to Invoke method: Lamp.Missing couldn't be called.", LogLevel::Error));
    Log::SetCapture(false);
}

TEST(ClassDesc, SettingFieldsAreFilledFromTheInstallationSettings) {
    World world;
    auto* lamp = world.CreateObject("Lamp")->AddComponent<Lamp>();
    // Returns the keys whose values could not be used. One bad value does not stop the others:
    // colour is set although watts is refused.
    auto bad = lamp->Description().ApplySettings(lamp, {{"lampColour", "red"}, {"lampWatts", "many"}});
    EXPECT_EQ(lamp->colour, "red");
    EXPECT_EQ(lamp->watts, 40) << "a value of another type leaves the field alone";
    EXPECT_EQ(bad, (std::vector<std::string>{"lampWatts"}));
    ApplySettings(*lamp, Config({{"lampColour", "blue"}, {"lampWatts", 60}}));
    EXPECT_EQ(lamp->colour, "blue");
    EXPECT_EQ(lamp->watts, 60);
}

TEST(ClassDesc, ClassWideFieldsBelongToTheirWorldAndStartFresh) {
    // Held by pointer so that this world can be destroyed in mid-test, before the third one is
    // made.
    auto first = std::make_unique<World>();
    EXPECT_EQ(Lamp::count(), 3);
    Lamp::count() = 9;
    auto* lamp = first->CreateObject("Lamp")->AddComponent<Lamp>();
    EXPECT_EQ(Lamp::instance().Get(), lamp);
    {
        // Creating a world makes it current, so the calls without an argument now read this one,
        // while the first world keeps its 9.
        World second;
        EXPECT_EQ(Lamp::count(), 3) << "the newest world is current and has its own";
        EXPECT_EQ(Lamp::instance().Get(), nullptr);
        EXPECT_EQ(Lamp::count(*first), 9);
    }
    // With the inner world gone, the first is current again and its value is unchanged.
    EXPECT_EQ(Lamp::count(), 9);
    first.reset();
    World third;
    EXPECT_EQ(Lamp::count(), 3) << "nothing to reset between worlds";
}

TEST(ClassDesc, TheWorldsRegistryFindsTheInstanceAndTheClassWideFields) {
    World world;
    // Registers the class under its described name, which is the key that Find takes.
    world.classes().Add<Lamp>();
    auto* lamp = world.CreateObject("Lamp")->AddComponent<Lamp>();
    const auto* entry = world.classes().Find("Lamp");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->desc->instance(world), lamp);
    nlohmann::json statics = nlohmann::json::object();
    // Reads only the class-wide fields; "lit" and the other fields of a single lamp must not
    // appear.
    entry->desc->ReadClassFields(world, statics);
    EXPECT_EQ(statics, (nlohmann::json{{"count", 3}, {"instance", "Lamp"}}));
    EXPECT_EQ(world.classes().Find("Nothing"), nullptr);
}

} // namespace classdesc
