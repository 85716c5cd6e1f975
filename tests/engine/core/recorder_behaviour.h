/*
 * Appends "label.Handler" to a journal that the test owns, so several behaviours given the same
 * vector leave one list in the order their handlers ran.
 */
#pragma once
// A behaviour that writes every handler call into a shared journal, for order tests.

#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"

namespace test {

class JournalBehaviour : public engine::Behaviour {
public:
    JournalBehaviour(std::vector<std::string>& journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnGUI() override { Note("OnGUI"); }
    // One handler gives two entries, Pause for true and Resume for false.
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) { journal_.push_back(label_ + "." + what); }
    // Only a reference: the vector must outlive the behaviour, whose OnDestroy still writes to it
    // when the engine shuts down.
    std::vector<std::string>& journal_;
    std::string label_;
};

}  // namespace test
