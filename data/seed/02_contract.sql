-- Contract ledger rows of a new project: the system ledger types and the document folders.

-- The six system ledger types, in the order of the type chooser.
INSERT INTO ContractFYTaiCustom (GUIDA, Name, TaiType) VALUES
  ('{522EA763-D315-56D2-A95C-59F593C8DC41}-C', '段落', 4),
  ('{203FEAF9-DC0B-574D-A55A-A4FEB11D100D}-C', '合同台账', 1),
  ('{F2AB4E12-0D3A-537B-B61D-E54C00E85BD1}-C', '签证', 2),
  ('{C7BB633A-A962-5C6E-8988-430EF0260FB9}-C', '变更', 2),
  ('{2B6044B2-B4C8-5BD3-8751-E6981D8E7B5A}-C', '索赔', 2),
  ('{29496CE9-9D48-598B-A3E4-C646ECFD70F5}-C', '往来函件', 3);

-- Document management folders (Source 11): fixed category folders (IsDefault 1) with the
-- folders a user files documents in (IsDefault 0). Address is the folder's path below the
-- module's document folder, the names from the top joined by backslashes, as for folders the
-- window makes: renaming a folder rewrites the Address of the rows that begin with its own,
-- so an empty one would match every row.
INSERT INTO ContractFjList (AutoID, GUIDA, GUIDB, GUIDD, FjName, Address, Source, FJType, IsDefault) VALUES
  (-1, '{67E6CF3C-CB9F-5055-8BD0-3F8AD443375A}-C', '', '', '前期及招投标资料', '前期及招投标资料', 11, 0, 1),
  (-1, '{A4BB81D5-2141-5CBD-A78C-86288757E50F}-C', '{67E6CF3C-CB9F-5055-8BD0-3F8AD443375A}-C', '', '招标文件', '前期及招投标资料\招标文件', 11, 0, 0),
  (-1, '{13F1ED78-5524-5383-8EF6-021EE4C20512}-C', '{67E6CF3C-CB9F-5055-8BD0-3F8AD443375A}-C', '', '投标文件', '前期及招投标资料\投标文件', 11, 0, 0),
  (-1, '{E0279CC0-C2B8-5BB6-82FA-DA58CE5A2937}-C', '{67E6CF3C-CB9F-5055-8BD0-3F8AD443375A}-C', '', '中标通知书', '前期及招投标资料\中标通知书', 11, 0, 0),
  (-1, '{4687CC86-3FE2-501A-BD3F-A92204F5712C}-C', '', '', '合同资料', '合同资料', 11, 0, 1),
  (-1, '{951789C6-0B50-5867-AC14-E20E50C0F1F9}-C', '{4687CC86-3FE2-501A-BD3F-A92204F5712C}-C', '', '施工合同', '合同资料\施工合同', 11, 0, 0),
  (-1, '{EF09F47A-97FE-5707-9FD1-00AA721E3C24}-C', '{4687CC86-3FE2-501A-BD3F-A92204F5712C}-C', '', '补充协议', '合同资料\补充协议', 11, 0, 0),
  (-1, '{0D2933F1-E874-5E62-8FE8-6B539EB757BE}-C', '', '', '设计及技术资料', '设计及技术资料', 11, 0, 1),
  (-1, '{9AA39282-0365-5618-AB51-9DA53E624CA5}-C', '{0D2933F1-E874-5E62-8FE8-6B539EB757BE}-C', '', '施工图纸', '设计及技术资料\施工图纸', 11, 0, 0),
  (-1, '{DBAD95E7-1AA4-5442-B060-44FE42E933FD}-C', '{0D2933F1-E874-5E62-8FE8-6B539EB757BE}-C', '', '设计变更', '设计及技术资料\设计变更', 11, 0, 0),
  (-1, '{9752C659-7115-5B17-BE90-D1858BB1A8C0}-C', '{0D2933F1-E874-5E62-8FE8-6B539EB757BE}-C', '', '图纸会审纪要', '设计及技术资料\图纸会审纪要', 11, 0, 0),
  (-1, '{BAAB8B7D-CCFD-50F7-8475-13F2BE5EC85E}-C', '', '', '施工过程资料', '施工过程资料', 11, 0, 1),
  (-1, '{E620FE56-9957-5B0D-B5F2-805C042DAB02}-C', '{BAAB8B7D-CCFD-50F7-8475-13F2BE5EC85E}-C', '', '现场签证', '施工过程资料\现场签证', 11, 0, 0),
  (-1, '{5B68F999-2A8A-54D5-B2CE-E0E124AA2BB7}-C', '{BAAB8B7D-CCFD-50F7-8475-13F2BE5EC85E}-C', '', '工程洽商', '施工过程资料\工程洽商', 11, 0, 0),
  (-1, '{008A121F-203F-5863-B4E1-C66166E88728}-C', '{BAAB8B7D-CCFD-50F7-8475-13F2BE5EC85E}-C', '', '会议纪要', '施工过程资料\会议纪要', 11, 0, 0),
  (-1, '{50B5A812-52A5-5482-A76B-0C29D38AA577}-C', '{BAAB8B7D-CCFD-50F7-8475-13F2BE5EC85E}-C', '', '往来函件', '施工过程资料\往来函件', 11, 0, 0),
  (-1, '{C985B302-8CA2-5E39-9670-47AEFCD4027F}-C', '{BAAB8B7D-CCFD-50F7-8475-13F2BE5EC85E}-C', '', '监理资料', '施工过程资料\监理资料', 11, 0, 0),
  (-1, '{5B08E722-596B-553C-8CAD-F60C07EAA3B0}-C', '', '', '计量支付资料', '计量支付资料', 11, 0, 1),
  (-1, '{F6160A4D-5A59-524E-90B5-469A59F74DF8}-C', '{5B08E722-596B-553C-8CAD-F60C07EAA3B0}-C', '', '工程量计量', '计量支付资料\工程量计量', 11, 0, 0),
  (-1, '{9BAD0998-F67D-5405-8BDA-CFB634BBC527}-C', '{5B08E722-596B-553C-8CAD-F60C07EAA3B0}-C', '', '进度款申报', '计量支付资料\进度款申报', 11, 0, 0),
  (-1, '{01E9320A-552D-515D-B796-64737BF50B68}-C', '{5B08E722-596B-553C-8CAD-F60C07EAA3B0}-C', '', '进度款审核', '计量支付资料\进度款审核', 11, 0, 0),
  (-1, '{7392BFC5-ED1E-5C52-8A82-019B61C97314}-C', '', '', '结算资料', '结算资料', 11, 0, 1),
  (-1, '{B4A07121-BA08-5F21-8380-E2977F793725}-C', '{7392BFC5-ED1E-5C52-8A82-019B61C97314}-C', '', '结算申报', '结算资料\结算申报', 11, 0, 0),
  (-1, '{EDED6B52-0D20-5374-9957-A043727557FD}-C', '{7392BFC5-ED1E-5C52-8A82-019B61C97314}-C', '', '结算审核', '结算资料\结算审核', 11, 0, 0),
  (-1, '{E71EDF26-BB64-5C02-A94E-8BF61AF2690E}-C', '{7392BFC5-ED1E-5C52-8A82-019B61C97314}-C', '', '竣工资料', '结算资料\竣工资料', 11, 0, 0),
  (-1, '{76B6B1CD-22C1-5D0F-BD36-51EB7A018395}-C', '', '', '其他资料', '其他资料', 11, 0, 1),
  (-1, '{E0762FBC-76EC-5FA2-A840-D7677B03BFA9}-C', '{76B6B1CD-22C1-5D0F-BD36-51EB7A018395}-C', '', '其他', '其他资料\其他', 11, 0, 0);
