#pragma once

#include <optional>

#include "broadcast/transmission.h"
#include "teletext/packet.h"

// The payloads of packets 26-29 after their designation code.
namespace broadcast {

// The designation code of a packet 26-31, -1 when it cannot be corrected.
int DesignationCode(const teletext::Packet& packet);

TripletPacket DecodeTriplets(const teletext::Packet& packet);

// The six-byte page reference at byte at, relative to magazine (1-8) as links are sent.
Link DecodeLink(const teletext::Packet& packet, int at, int magazine);

// X/27/0 of a page of magazine (1-8).
Links DecodeLinks(const teletext::Packet& packet, int magazine);

// The character sets of X/28/0 or M/29/0 in format 1 (a basic page); empty for another format
// or when its first triplets cannot be corrected.
std::optional<teletext::CharacterDesignation> FormatOneDesignation(const TripletPacket& triplets);

// Every correct triplet, designation code 0 first, each packet's in turn, into out (cleared).
void InApplicationOrder(const TripletPackets& packets, teletext::EnhancementTriplets& out);

}  // namespace broadcast
