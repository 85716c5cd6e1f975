#pragma once
// What the bike tells the game flow above it: that a race has ended (the rider died), and, 2.5 s
// of scaled time later, that the game-over screen is due; and what it asks of it then, whether
// the race beat the record (for the jingle it plays). The game controller is the listener. Main
// thread only.

class RaceListener {
public:
    /// Right after the death, once the statistics are stored.
    virtual void OnRaceEnd() = 0;
    /// When the bike is back on its wheels at the start.
    virtual void SetGameOver() = 0;
    /// The race that ended last beat the best score it started with.
    virtual bool RecordBeaten() const = 0;

protected:
    ~RaceListener() = default;
};
