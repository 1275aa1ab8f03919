// Input scripts (the scripted device of headless runs): parsed, then played for a second.
#include "engine/input/Input.hpp"
#include "engine/input/InputScript.hpp"
#include "fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rwfuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rwfuzz::NextInput();
    auto script = rw::InputScript::Parse(rwfuzz::Text(data, size), "fuzz_input");
    if (!script) return 0;
    rw::Input::ResetForTests();
    rw::Input::Play(std::make_shared<const rw::InputScript>(std::move(*script)));
    for (int i = 1; i <= 60; ++i) rw::Input::Update(i / 60.0);
    rw::Input::ResetForTests();
    return 0;
}
