// MenuTexts.h - the texts of the tools: three-part string-table texts (caption, line
// feed, description, line feed, tooltip), the caption without its accelerator, and
// which text each tool receives in each band.
#pragma once

#include <QString>

namespace bars {
class Bar;
class ToolProperties;
} // namespace bars

namespace kvdesign {

// SetToolTexts: the tool's caption, tooltip and description from text id; a missing
// tooltip or description is the plain caption.
void SetToolTexts(bars::ToolProperties &tool, int id);

// StripAccelerator: the caption without its accelerator mark; a caption that ends in a
// parenthesised accelerator ("ファイル(&F)") loses the parentheses too.
QString StripAccelerator(const QString &text);

// The text id of a tool in a band (an empty band for bar level); 0 for a tool whose
// texts come from elsewhere (the layout's own caption or the run time).
int toolTextId(const QString &tool, const QString &band = {});
// The layout's own caption of a tool that keeps it in that band; empty for none.
QString layoutCaption(const QString &tool, const QString &band);

// Gives every bar-level tool and every copy in every band its start texts.
void SetAllToolTexts(bars::Bar &bar);

} // namespace kvdesign
