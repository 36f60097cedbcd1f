// Management verbs on the engine link (copy, rename, delete and select of
// formats, profiles and EQ sets). A verb with names is composed here, in
// at most 63 characters, printed on standard output and sent with
// zkNet::send; the engine answers by rewriting its tables in the block and
// asking for a refresh, so nobody waits for a reply.
#pragma once

#include <string>

namespace linkVerb {

// The verb as it goes out: the template ("FORMATADD %s,%s") with the first
// and, where it has one, the second name, cut to 63 characters.
std::string compose(const char* tmpl, const std::string& first, const std::string& second = {});

// Composes, prints and sends a verb with names; the link's result.
int send(const char* tmpl, const std::string& first, const std::string& second = {});

// A verb without names ("PROFILENAMES"), sent as it is and not printed.
int sendPlain(const char* verb);

} // namespace linkVerb
