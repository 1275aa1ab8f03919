// Shared fixture of the input tests: a clean input state and a frame clock.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.hpp"
#include "engine/input/InputActions.hpp"
#include "engine/input/InputScript.hpp"

namespace rw::test {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::ResetForTests(); }
    void TearDown() override { Input::ResetForTests(); }

    // One input update per frame of 1/60 s.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            now_ += 1.0 / 60.0;
            Input::Update(now_);
        }
    }

    static std::shared_ptr<InputActionAsset> Asset(const std::string& json, const std::string& name = "test_actions") {
        auto a = InputActionAsset::FromJson(json, name);
        EXPECT_TRUE(a) << json;
        return a;
    }

    // An asset with one map "M" and one action "A" of the given kind and bindings (JSON array text).
    static std::shared_ptr<InputActionAsset> OneAction(const std::string& type, const std::string& controlType,
                                                       const std::string& bindings, const std::string& extra = "") {
        std::string json = R"({"type": "InputActionAsset", "maps": [{"name": "M", "actions": [{"name": "A", "type": ")";
        json.append(type).append(R"(", "expectedControlType": ")").append(controlType).append("\"").append(extra);
        json.append(R"(}], "bindings": )").append(bindings).append("}]}");
        return Asset(json);
    }

    static std::string Binding(const std::string& path, const std::string& processors = "") {
        std::string json = R"({"action": "A", "path": ")";
        json.append(path).append(R"(", "processors": ")").append(processors).append("\"}");
        return json;
    }

    // A JSON array of bindings.
    static std::string List(std::initializer_list<std::string> items) {
        std::string out = "[";
        for (const auto& i : items) out.append(out.size() > 1 ? "," : "").append(i);
        return out.append("]");
    }

    // Counts the callbacks of an action and keeps the values they carried.
    struct Recorder {
        int started = 0, performed = 0, canceled = 0;
        std::vector<glm::vec2> values;
        std::vector<std::string> order;
        explicit Recorder(InputAction& a) {
            a.started.Subscribe(this, [this](const InputActionCallbackContext&) {
                ++started;
                order.push_back("started");
            });
            a.performed.Subscribe(this, [this](const InputActionCallbackContext& c) {
                ++performed;
                values.push_back(c.ReadValue<glm::vec2>());
                order.push_back("performed");
            });
            a.canceled.Subscribe(this, [this](const InputActionCallbackContext&) {
                ++canceled;
                order.push_back("canceled");
            });
        }
    };

    double now_ = 0;
};

}  // namespace rw::test
