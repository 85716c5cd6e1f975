/*
 * Keeps one process-wide map of factories, built on first use, that Register writes and Find reads
 * without a lock.
 */
#include "content/chunk_behaviours.h"

#include <map>

namespace content {
namespace {

std::map<std::string, ChunkBehaviours::Factory, std::less<>>& Factories() {
    static std::map<std::string, ChunkBehaviours::Factory, std::less<>> factories;
    return factories;
}

}  // namespace

void ChunkBehaviours::Register(std::string name, Factory factory) {
    Factories()[std::move(name)] = std::move(factory);
}

const ChunkBehaviours::Factory* ChunkBehaviours::Find(std::string_view name) {
    auto& factories = Factories();
    auto it = factories.find(name);
    // Map entries do not move, so the pointer outlives later registrations, though registering the
    // same name again changes what it points at.
    return it == factories.end() ? nullptr : &it->second;
}

}  // namespace content
