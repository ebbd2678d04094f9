/*
 * Reads one player row from a reply object; the three stamina flags stay false for the friend
 * table to set from later replies.
 */
#include "Screens/Social/FriendInfoCellModel.h"

#include "Helper/QuvJson.h"

FriendInfoCellModel FriendInfoCellModel::fromReply(const Json::Value& player)
{
    FriendInfoCellModel row;
    row.uid = QuvJson::uint64Of(player, "uid");
    row.nickname = QuvJson::stringOf(player, "nickname");
    row.level = QuvJson::intOf(player, "level");
    row.force = QuvJson::uint64Of(player, "force");
    row.characterModelId = QuvJson::intOf(player, "character_model_id");
    return row;
}
