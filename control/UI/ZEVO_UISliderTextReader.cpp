/*
 * Writes the slider's value into the text each frame with one decimal, so 3.14159 reads "3.1".
 */
#include "control/UI/ZEVO_UISliderTextReader.hpp"

#include <cstdio>

RW_REGISTER(ZEVO_UISliderTextReader, t) {
    t.Field("slider", &ZEVO_UISliderTextReader::slider);
    t.Field("text", &ZEVO_UISliderTextReader::text);
}

void ZEVO_UISliderTextReader::OnCreated() {
    // References already set are kept; otherwise the slider is sought upwards and the text
    // downwards.
    if (!slider) slider = GetComponentInParent<rw::Slider>(true);
    if (!text) text = GetComponentInChildren<rw::Text>(true);
}

void ZEVO_UISliderTextReader::OnFrame() {
    rw::Slider* s = slider.Get();
    rw::Text* t = text.Get();
    if (!s || !t) return;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(s->value));
    t->text = buf;
}
